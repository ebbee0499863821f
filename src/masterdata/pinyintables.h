#pragma once
// Letter tables behind the mnemonic code: the first area-position number of
// each initial among the GB2312 level-1 characters (ordered by reading), and
// one initial per GB2312 level-2 character (ordered by radical, so each one
// needs its own entry).

struct PinyinBoundary {
  char letter;
  int firstCode;  // 100 x row + position of the first character with this initial
};

inline constexpr int kLevel1BoundaryCount = 23;
inline constexpr int kLevel2Count = 3008;  // rows 56 to 87, 94 positions each

// The kLevel1BoundaryCount boundaries, by first code.
const PinyinBoundary *Level1Boundaries();
// kLevel2Count upper-case initials and a terminating zero; "[" for the
// characters that have none of their own.
const char *Level2Letters();

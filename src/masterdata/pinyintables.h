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

extern const PinyinBoundary kLevel1Boundaries[kLevel1BoundaryCount];
// Upper-case initials; "[" for the characters that have none of their own.
extern const char kLevel2Letters[kLevel2Count + 1];

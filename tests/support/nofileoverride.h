#pragma once
// While one lives, the calling thread loses the capabilities that let root
// ignore file modes, so a test run as root sees read-only files and folders
// the way an ordinary user does. Does nothing for an ordinary user.
class WithoutFileOverride {
 public:
  WithoutFileOverride();
  ~WithoutFileOverride();
  WithoutFileOverride(const WithoutFileOverride &) = delete;
  WithoutFileOverride &operator=(const WithoutFileOverride &) = delete;

 private:
  bool changed_ = false;
  unsigned effective_[2] = {0, 0};
};

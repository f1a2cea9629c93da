#pragma once
// The teacher's secret: 128 random bits made at each start, shown once in the teacher's link and
// kept only as its SHA-256 hash, so that nothing the server holds or writes gives it away.

#include <array>
#include <string>

namespace tw::classroom {

// 32 hexadecimal digits from the system's random source.
std::string random_hex(int bytes);

class TeacherSecret {
 public:
  // Makes a new secret and returns it; the object keeps only the hash.
  std::string make();
  // Whether `candidate` is the secret (compared in constant time).
  bool matches(const std::string& candidate) const;

 private:
  std::array<unsigned char, 32> hash_{};
  bool made_ = false;
};

}  // namespace tw::classroom

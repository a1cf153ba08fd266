#pragma once
// Lines on standard output, 24 to a screen, with "-- More --" and a wait for
// a key from the keyboard itself (standard input may be a pipe) in between.

#include <string_view>

#include "standins/dos_api.h"

namespace txpc::standins {

class ConsolePager {
 public:
  static constexpr int kLinesPerPage = 24;

  ConsolePager(DosApi& dos, bool paging) : dos_(dos), paging_(paging) {}

  // One line, without its line end.
  void Line(std::string_view text);
  // Text of any number of lines.
  void Text(std::string_view text);

 private:
  DosApi& dos_;
  bool paging_;
  int linesShown_ = 0;
};

}  // namespace txpc::standins

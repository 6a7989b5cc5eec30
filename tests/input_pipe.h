// Standard input replaced by a pipe for one test: what the test writes there
// is input typed while the engine thinks. The pipe's write end stays open, so
// the input never reaches its end; the old standard input comes back after.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ui/line_reader.h"

class InputPipe {
 public:
  InputPipe() : saved_(dup(STDIN_FILENO)) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    writer_ = ends[1];
  }
  ~InputPipe() {
    drain();
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    close(writer_);
  }
  InputPipe(const InputPipe&) = delete;
  InputPipe& operator=(const InputPipe&) = delete;

  void type(const char* text) {
    ASSERT_EQ(write(writer_, text, std::strlen(text)), static_cast<ssize_t>(std::strlen(text)));
  }

  // Reads and drops whatever input is waiting, without blocking.
  static std::string drain() { return take_waiting_input(); }

 private:
  int saved_;
  int writer_ = -1;
};

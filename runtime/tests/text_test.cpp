/*
 * Pins down the text and number rules of the runtime with tables of input and expected result,
 * together with the limits of its integer arithmetic and the texts of its errors. The functions
 * are called directly, without a machine. Where a statement must fail, ErrorOf turns the thrown
 * error into its number so that it can be compared like a value.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/runtime_error.h"

namespace txpc::runtime {
namespace {

// The table covers both edges of the plain form: 1234567 is written out but 1e7 gets an exponent,
// and .01 is written out but .001 does not stay so. Longer fractions are rounded to seven digits.
TEST(StrTest, NonNegativeNumbersGetALeadingBlank) {
  const std::vector<std::pair<double, std::string>> cases = {
      {5, " 5"},           {-5, "-5"},
      {0, " 0"},           {0.5, " .5"},
      {-0.25, "-.25"},     {1234567, " 1234567"},
      {12.5, " 12.5"},     {3.1415926, " 3.141593"},
      {1e7, " 1E+07"},     {12345678.9, " 1.234568E+07"},
      {0.001, " 1E-03"},   {0.01, " .01"},
      {100.25, " 100.25"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Str(value), text) << "value " << value;
  // The integer overload keeps ten digits where the double one would round to seven.
  EXPECT_EQ(Str(int64_t{-2147483648LL}), "-2147483648");
  EXPECT_EQ(Str(40000), " 40000");
}

// Blanks are skipped even between digits, so "1 2 3" is 123. &hFFFF is read as a signed 16-bit
// value, while &H10000 needs 32 bits and stays positive. An E without digits after it is ignored.
TEST(ValTest, SkipsBlanksAndStopsAtTheFirstCharacterThatCannotContinue) {
  const std::vector<std::pair<std::string, double>> cases = {
      {" 12 ", 12},  {"  -3.5abc", -3.5}, {"1 2 3", 123},     {"", 0},      {"abc", 0},
      {"&HFF", 255}, {"&hFFFF", -1},      {"&H10000", 65536}, {"&O17", 15}, {"1E3", 1000},
      {"2.5D1", 25}, {"1E", 1},           {"12,34", 12},      {"+7", 7},    {".5", 0.5},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(Val(text), value) << "text \"" << text << "\"";
}

// The bytes 0x84 and 0x8E lie outside ASCII and must pass unchanged.
TEST(CaseTest, OnlyPlainLettersChangeCase) {
  EXPECT_EQ(UCase("abc\x84z1"), "ABC\x84Z1");
  EXPECT_EQ(LCase("ABC\x8EZ"), "abc\x8Ez");
}

// Gives 0 when nothing was thrown. Exceptions of other types pass through and fail the test.
int ErrorOf(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const RuntimeError& error) {
    return error.Number();
  }
  return 0;
}

TEST(IntegerArithmeticTest, OverflowAndDivisionByZeroAsTheRuntimeRaisesThem) {
  EXPECT_EQ(Add16(32000, 767), 32767);
  EXPECT_EQ(ErrorOf([] { Add16(32000, 768); }), 6);
  EXPECT_EQ(ErrorOf([] { Sub16(-32768, 1); }), 6);
  EXPECT_EQ(ErrorOf([] { Mul16(200, 200); }), 6);
  EXPECT_EQ(ErrorOf([] { Div16(-32768, -1); }), 6);
  EXPECT_EQ(ErrorOf([] { Div16(1, 0); }), 11);
  EXPECT_EQ(ErrorOf([] { Mod16(1, 0); }), 11);
  EXPECT_EQ(Div16(-7, 2), -3);
  EXPECT_EQ(Mod16(-7, 2), -1);
  EXPECT_EQ(Mul32(40000, 50000), 2'000'000'000);
  EXPECT_EQ(ErrorOf([] { Mul32(50000, 50000); }), 6);
  EXPECT_EQ(ErrorOf([] { Add32(2147483647, 1); }), 6);
  EXPECT_EQ(ErrorOf([] { Div32(5, 0); }), 11);
  EXPECT_EQ(ErrorOf([] { Divide(1.0, 0.0); }), 11);
  EXPECT_EQ(CInt(2.5), 2);
  EXPECT_EQ(CInt(3.5), 4);
  EXPECT_EQ(CInt(-32768.4), -32768);
  EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), 6);
  EXPECT_EQ(ErrorOf([] { CLng(3e9); }), 6);
}

TEST(RuntimeErrorTest, ClassicNumbersHaveTheirTexts) {
  const std::vector<std::pair<int, std::string>> cases = {
      {5, "Illegal function call"}, {53, "File not found"},      {62, "Input past end of file"},
      {71, "Disk not ready"},       {72, "Disk-media error"},    {75, "Path/File access error"},
      {27, "Out of paper"},         {14, "Out of string space"}, {999, "Unprintable error"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(ErrorText(number), text) << "error " << number;
  EXPECT_STREQ(RuntimeError(ErrorNumber::kDiskFull).what(), "Disk full");
}

}  // namespace
}  // namespace txpc::runtime

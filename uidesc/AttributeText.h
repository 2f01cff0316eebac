#pragma once
// Reading numbers from attribute texts as the classic C runtime reads them, whatever locale the
// host process runs in: leading blanks, a sign, then as much of a number as fits; text without a
// number gives 0. Values beyond the target type saturate instead of overflowing.
#include <cstdint>

// As atof: decimal point, exponent, hexadecimal, inf and nan.
double readDecimal(const char* text);
// readDecimal as a float: beyond the float range it gives the infinity of that sign.
float readFloat(const char* text);
// As atoi.
std::int32_t readInteger(const char* text);
// readDecimal truncated toward zero; NaN gives 0.
std::int32_t readTruncated(const char* text);
// As sscanf with "%d,%d,...": up to count integers separated by single commas, each possibly
// preceded by blanks. Fields that the text does not supply keep their values. Answers how many
// were read.
int readIntegerList(const char* text, std::int32_t* values, int count);

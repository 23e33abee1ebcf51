// A quick test that a record's body, the bytes before its "-1", is plainly well formed.
//
// Loading checks every byte of the record section, and doing that one byte at a time is
// the larger part of the load's cost after the decode. This test classifies 64 bytes at a
// time instead. It answers only "certainly fine"; anything else sends the loader to its
// byte-by-byte check, which says what is wrong, or accepts what this test was unsure of.
#pragma once

namespace termdb {

// True when [begin, end) is one or more numbers, each made of digits only and followed by
// one blank, and no number has maxDigits digits or more (so every number is below
// 10^(maxDigits - 1)). Reads nothing at or after textEnd (end <= textEnd).
bool recordBodyIsPlain(const char* begin, const char* end, const char* textEnd, int maxDigits);

}  // namespace termdb

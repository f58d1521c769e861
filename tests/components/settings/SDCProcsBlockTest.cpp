/*
 * Checks the SDCProcs block compressor and expander in four ways: against hand-built blocks, by
 * random round trips, with damaged blocks, and with mutated blocks. Compress and Expand wrap the
 * raw pointer calls. Each sizes a buffer, passes it in, then trims the buffer to the size the call
 * returns. Every test goes through these two helpers, so the buffer sizes they choose are the
 * limits under test.
 */
#include "components/settings/SDCProcs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Compress(const Bytes& input) {
  // The output buffer has CompressBlockSlack bytes of room past the input size, for data that does
  // not shrink. The random test expects such output to grow by at most one byte.
  Bytes block(input.size() + SDCProcs::CompressBlockSlack);
  // The cast to uint16_t caps an input at 65535 bytes, which is exactly the largest input the
  // random test uses in round 0.
  const auto size = SDCProcs::CompressBlock(input.data(), block.data(), static_cast<std::uint16_t>(input.size()));
  block.resize(size);
  return block;
}

// The capacity defaults to 65535 and is handed to ExpandBlock as the output limit. The
// damaged-block test passes smaller capacities to make the output overflow.
Bytes Expand(const Bytes& block, std::uint32_t capacity = 65535) {
  Bytes output(capacity);
  const auto size = SDCProcs::ExpandBlock(block.data(), output.data(), static_cast<std::uint32_t>(block.size()),
                                          capacity);
  output.resize(size);
  return output;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

}  // namespace

TEST(SDCProcsBlock, KnownBlocks) {
  // This builds 17 runs of 16 equal bytes, one letter each. The expected block gets four bytes per
  // run. Before the seventeenth run it also gets two extra bytes, which the case name calls a
  // second control word.
  Bytes seventeenRuns;
  Bytes seventeenRunsBlock = {0x40, 0xFF, 0xFF};
  for (int i = 0; i < 17; ++i) {
    const auto value = static_cast<std::uint8_t>('a' + i);
    seventeenRuns.insert(seventeenRuns.end(), 16, value);
    if (i == 16) seventeenRunsBlock.insert(seventeenRunsBlock.end(), {0x80, 0x00});
    seventeenRunsBlock.insert(seventeenRunsBlock.end(), {0x00, 0x00, 0x00, value});
  }
  struct Case {
    const char* what;
    Bytes input, block;
  };
  const Case cases[] = {
      {"empty", {}, {0x80}},
      {"100 equal bytes: one run item", Bytes(100, 'A'), {0x40, 0x80, 0x00, 0x00, 0x00, 0x54, 0x41}},
      {"15 equal bytes: a literal and a copy", Bytes(15, 'A'), {0x40, 0x40, 0x00, 0x41, 0x00, 0x1B}},
      {"three literals and a copy of 6 from 3 back", Text("ABCABCABC"),
       {0x40, 0x10, 0x00, 'A', 'B', 'C', 0x00, 0x33}},
      {"incompressible: stored", Text("ABCDEFGH"), {0x80, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
      {"seventeen items: a second control word", seventeenRuns, seventeenRunsBlock},
  };
  // Every case is checked both ways, so each expected block must also expand back to its input.
  for (const auto& c : cases) {
    EXPECT_EQ(Compress(c.input), c.block) << c.what;
    EXPECT_EQ(Expand(c.block), c.input) << c.what;
  }
}

TEST(SDCProcsBlock, RoundTripsRandomAndRepetitiveData) {
  std::mt19937 random(3);
  for (int round = 0; round < 200; ++round) {
    // Round 0 takes the full 65535-byte maximum and later rounds take sizes below 5000. An
    // alphabet of 1 gives a single repeated value, while 256 gives near-random bytes.
    const std::size_t size = round == 0 ? 65535 : random() % 5000;
    const int alphabet = 1 + static_cast<int>(random() % 256);
    Bytes input(size);
    for (auto& b : input) b = static_cast<std::uint8_t>(random() % alphabet);
    const Bytes block = Compress(input);
    EXPECT_LE(block.size(), size + 1);
    EXPECT_EQ(Expand(block), input) << "size " << size << " alphabet " << alphabet;
  }
}

TEST(SDCProcsBlock, DamagedBlocksRaise) {
  const Bytes cases[] = {
      {0x40, 0x80},                                // control word cut short
      {0x40, 0x80, 0x00, 0x00},                    // copy item cut short
      {0x40, 0x80, 0x00, 0x00, 0x00, 0x54},        // run item cut short
      {0x40, 0x80, 0x00, 0x00, 0x13},              // copy from before the output's start
      {0x40, 0x00, 0x00, 'A', 'B'},                // fine so far ...
  };
  // Every case except the last must throw. The last is a valid block that just ends after two
  // literals, and it must expand to "AB".
  for (std::size_t i = 0; i + 1 < std::size(cases); ++i) EXPECT_THROW(Expand(cases[i]), ESDCDataError) << i;
  EXPECT_EQ(Expand(cases[4]), Text("AB"));
  // Output beyond the area: a run of 4111 bytes, a copy, a stored block.
  EXPECT_THROW(Expand({0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'A'}, 100), ESDCDataError);
  EXPECT_THROW(Expand({0x40, 0x40, 0x00, 'A', 0x00, 0x1F}, 10), ESDCDataError);
  EXPECT_THROW(Expand({0x80, 1, 2, 3}, 2), ESDCDataError);
}

TEST(SDCProcsBlock, MutatedBlocksNeverOverrun) {
  std::mt19937 random(17);
  Bytes input;
  for (int i = 0; i < 3000; ++i) input.push_back(static_cast<std::uint8_t>("abcabd  xy"[random() % 10]));
  const Bytes block = Compress(input);
  ASSERT_EQ(block[0], 0x40);
  for (int round = 0; round < 2000; ++round) {
    Bytes damaged = block;
    // Flip positions start at index 1, so byte 0 stays as asserted above. The block is then cut to
    // a random length from 1 byte up to its full size.
    for (int flips = 1 + random() % 4; flips > 0; --flips) damaged[1 + random() % (damaged.size() - 1)] = random();
    damaged.resize(1 + random() % damaged.size());
    try {
      // A damaged block may either throw ESDCDataError or expand, but it must never pass the
      // 4000-byte capacity. Any other exception fails the test.
      EXPECT_LE(Expand(damaged, 4000).size(), 4000u);
    } catch (const ESDCDataError&) {
    }
  }
}

#include "stream/line_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "failure_ending.h"
#include "scripted_system_calls.h"
#include "stream/decimal_text.h"

namespace {

using stream::LineWriter;
using Script = ScriptedSystemCalls;
using Sizes = std::vector<std::size_t>;

class LineWriterTest : public testing::Test {
 protected:
  ScriptedSystemCalls system;
  std::unique_ptr<LineWriter> writer = std::make_unique<LineWriter>(2);
};

TEST_F(LineWriterTest, EachLineGoesOutInOneWrite) {
  EXPECT_EQ(ending_of(writer->write_line({"Start"})), without_failure());
  EXPECT_EQ(ending_of(writer->write_line({"tour = ", "12"})), without_failure());
  EXPECT_EQ(system.written[2], "Start\ntour = 12\n");
  EXPECT_EQ(system.write_sizes, (Sizes{6, 10}));
}

TEST_F(LineWriterTest, FlushingNothingMakesNoCall) {
  EXPECT_EQ(ending_of(writer->flush()), without_failure());
  EXPECT_EQ(ending_of(writer->write_line({"a"})), without_failure());
  EXPECT_EQ(ending_of(writer->flush()), without_failure());
  EXPECT_EQ(system.write_sizes, Sizes{2});
}

TEST_F(LineWriterTest, RepeatsInterruptedAndContinuesPartialWrites) {
  system.script_writes(
      {Script::fail(EINTR), Script::take_at_most(3), Script::fail(EINTR), Script::take_at_most(4)});
  EXPECT_EQ(ending_of(writer->write_line({"target = ", "-5"})), without_failure());
  EXPECT_EQ(system.written[2], "target = -5\n");
  EXPECT_EQ(system.write_sizes, (Sizes{12, 12, 9, 9, 5}));
}

TEST_F(LineWriterTest, WouldBlockGetsOneSingleByteRetryPerWrite) {
  system.script_writes({Script::fail(EAGAIN), Script::take_at_most(1), Script::fail(EAGAIN),
                        Script::take_at_most(1)});
  EXPECT_EQ(ending_of(writer->write_line({"abc"})), without_failure());
  EXPECT_EQ(system.written[2], "abc\n");
  EXPECT_EQ(system.write_sizes, (Sizes{4, 1, 3, 1, 2}));
}

TEST_F(LineWriterTest, WouldBlockWithOneBytePendingIsRetriedOnce) {
  system.script_writes({Script::take_at_most(1), Script::fail(EAGAIN), Script::take_at_most(1)});
  EXPECT_EQ(ending_of(writer->write_line({"a"})), without_failure());
  EXPECT_EQ(system.written[2], "a\n");
  EXPECT_EQ(system.write_sizes, (Sizes{2, 1, 1}));
}

TEST_F(LineWriterTest, InterruptedSingleByteRetryIsRepeated) {
  system.script_writes({Script::fail(EAGAIN), Script::fail(EINTR), Script::take_at_most(1)});
  EXPECT_EQ(ending_of(writer->write_line({"ab"})), without_failure());
  EXPECT_EQ(system.written[2], "ab\n");
  EXPECT_EQ(system.write_sizes, (Sizes{3, 1, 1, 2}));
}

// The writes a script makes of a line, and how the line ends.
class LineWriterRefusalTest
    : public LineWriterTest,
      public testing::WithParamInterface<std::pair<std::vector<Script::Step>, Ending>> {};

TEST_P(LineWriterRefusalTest, EndsTheLine) {
  system.script_writes(GetParam().first);
  EXPECT_EQ(ending_of(writer->write_line({"5"})), GetParam().second);
}

using Kind = stream::Failure::Kind;
using Steps = std::vector<Script::Step>;
INSTANTIATE_TEST_SUITE_P(
    Refusals, LineWriterRefusalTest,
    testing::Values(
        std::pair{Steps{Script::fail(EAGAIN), Script::fail(EAGAIN)}, failure(Kind::would_block)},
        std::pair{Steps{Script::fail(EAGAIN), Script::fail(EPIPE)}, system_error(EPIPE)},
        std::pair{Steps{Script::fail(ENOSPC)}, system_error(ENOSPC)},
        std::pair{Steps{Script::fail(EBADF)}, system_error(EBADF)},
        // A write that takes no byte makes no progress: it would be issued again
        // forever.
        std::pair{Steps{Script::take_at_most(0)}, system_error(ENOSPC)},
        std::pair{Steps{Script::take_at_most(1), Script::take_at_most(0)}, system_error(ENOSPC)},
        std::pair{Steps{Script::fail(EAGAIN), Script::take_at_most(0)}, system_error(ENOSPC)}));

TEST_F(LineWriterTest, ARefusedWriteKeepsWhatItDidNotTake) {
  system.script_writes({Script::take_at_most(4), Script::fail(EIO)});
  EXPECT_EQ(ending_of(writer->write_line({"target = ", "42"})), system_error(EIO));
  EXPECT_EQ(system.written[2], "targ");
  EXPECT_EQ(ending_of(writer->write_line({"Fatal error: exception ", "E"})), without_failure());
  EXPECT_EQ(system.written[2], "target = 42\nFatal error: exception E\n");
}

// Bytes a refused write kept leave less room: lines that just fit around them, or just do not.
// The writer is on the heap, so that a byte written past its buffer is caught.
struct WriterWithPending {
  // Leaves `pending` bytes behind a refusal: a text line of that size with its line feed.
  explicit WriterWithPending(std::size_t pending) : kept(pending - 1, 'x') {
    system.script_writes({Script::fail(EIO)});
    EXPECT_EQ(ending_of(writer->write_line({kept})), system_error(EIO));
    kept += '\n';
  }

  ScriptedSystemCalls system;
  std::unique_ptr<LineWriter> writer = std::make_unique<LineWriter>(1);
  std::string kept;
};

TEST(LineWriterRoomTest, TextLineAroundTheRoomLeft) {
  // 65536 - 65500 = 36 bytes free: a line of 35 and its line feed fill them exactly.
  for (const std::size_t size : {34, 35, 36, 37}) {
    WriterWithPending pending(65500);
    const std::string line(size, 'y');
    EXPECT_EQ(ending_of(pending.writer->write_line(
                  {std::string_view(line).substr(0, 5), std::string_view(line).substr(5)})),
              without_failure());
    EXPECT_EQ(pending.system.written[1], pending.kept + line + "\n") << size;
  }
}

// A line written in place goes behind bytes a refused write kept, whether it fits the room
// left or not.
TEST(LineWriterRoomTest, InPlaceLineAroundTheRoomLeft) {
  // "target = -4611686018427387904" and its line feed take 30 bytes.
  for (const std::size_t bytes : {65505, 65506, 65507, 65508}) {
    WriterWithPending pending(bytes);
    stream::DecimalText text(-4611686018427387904);
    EXPECT_EQ(ending_of(pending.writer->write_line_in_place(text.line_after("target = "))),
              without_failure());
    EXPECT_EQ(pending.system.written[1], pending.kept + "target = -4611686018427387904\n") << bytes;
  }
}

TEST_F(LineWriterTest, InPlaceLinesGoOutWhole) {
  stream::DecimalText twelve(12);
  EXPECT_EQ(ending_of(writer->write_line_in_place(twelve.line_after("tour = "))),
            without_failure());
  EXPECT_EQ(
      ending_of(writer->write_line_in_place(stream::DecimalText(-4611686018427387904).line())),
      without_failure());
  EXPECT_EQ(system.written[2], "tour = 12\n-4611686018427387904\n");
  EXPECT_EQ(system.write_sizes, (Sizes{10, 21}));
}

// What the system does not take of a line written in place is kept, and the flush goes on
// from there as it does from the buffer: partial and interrupted writes are continued, a
// refusal keeps the rest for the next line.
TEST_F(LineWriterTest, InPlaceLineKeepsWhatTheSystemDidNotTake) {
  system.script_writes(
      {Script::take_at_most(3), Script::fail(EINTR), Script::take_at_most(4), Script::fail(EIO)});
  stream::DecimalText answer(-5);
  EXPECT_EQ(ending_of(writer->write_line_in_place(answer.line_after("target = "))),
            system_error(EIO));
  EXPECT_EQ(system.written[2], "target ");
  EXPECT_EQ(ending_of(writer->write_line({"Fatal error: exception ", "E"})), without_failure());
  EXPECT_EQ(system.written[2], "target = -5\nFatal error: exception E\n");
  EXPECT_EQ(system.write_sizes, (Sizes{12, 9, 9, 5, 30}));
}

TEST_F(LineWriterTest, TextLongerThanTheBufferGoesOutInFullBuffers) {
  const std::string text(65546, 'x');
  EXPECT_EQ(ending_of(writer->write_line({text})), without_failure());
  EXPECT_EQ(system.written[2], text + "\n");
  EXPECT_EQ(system.write_sizes, (Sizes{65536, 11}));
}

}  // namespace

#include "framework/core/Sound.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/ProcessUntil.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using testing_support::ProcessUntil;

namespace {

// A folder on the path holding a stand-in for the sound server's player: it
// copies the file it is given to "heard" and plays on until it is stopped.
struct SoundFixture : ::testing::Test {
  testing_support::TempDir Dir;
  testing_support::ScopedEnv Path{"PATH", Dir.Path()};

  void InstallPlayer() {
    const std::string player = Dir.Write("paplay", "#!/bin/sh\n/bin/cat \"$1\" > \"" + Dir.File("heard") +
                                                       ".part\" && /bin/mv \"" + Dir.File("heard") + ".part\" \"" +
                                                       Dir.File("heard") + "\"\nexec /bin/sleep 30\n");
    chmod(player.c_str(), 0755);
  }
  void TearDown() override { StopWaveSound(); }
};

using Sound = SoundFixture;

}  // namespace

// The player gets the sound's bytes and plays until stopped; stopping with
// nothing playing is harmless.
TEST_F(Sound, APlayingSoundStopsWhenAsked) {
  InstallPlayer();
  StopWaveSound();
  ASSERT_TRUE(PlayWaveSound("RIFF....WAVEfmt one"));
  ASSERT_TRUE(ProcessUntil([&] { return Dir.Exists("heard"); }));
  EXPECT_EQ(Dir.Read("heard"), "RIFF....WAVEfmt one");
  EXPECT_TRUE(WaveSoundPlaying());
  StopWaveSound();
  EXPECT_FALSE(WaveSoundPlaying());
  StopWaveSound();
  EXPECT_FALSE(WaveSoundPlaying());
}

// A new sound stops the one playing.
TEST_F(Sound, ANewSoundReplacesThePlayingOne) {
  InstallPlayer();
  ASSERT_TRUE(PlayWaveSound("first"));
  ASSERT_TRUE(ProcessUntil([&] { return Dir.Exists("heard"); }));
  ASSERT_TRUE(PlayWaveSound("second"));
  ASSERT_TRUE(ProcessUntil([&] { return Dir.Read("heard") == "second"; }));
  EXPECT_TRUE(WaveSoundPlaying());
}

// Without a player (no sound server) playing reports failure and nothing
// plays.
TEST_F(Sound, WithoutAPlayerPlayingFails) {
  EXPECT_FALSE(PlayWaveSound("RIFF"));
  EXPECT_FALSE(WaveSoundPlaying());
}

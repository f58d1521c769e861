#include "framework/core/Sound.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <memory>

namespace {

// The playing sound: its player and the file it reads, which lives as long
// as the player does.
struct TPlayingSound {
  std::unique_ptr<QTemporaryFile> File;
  std::unique_ptr<QProcess> Player;
};

TPlayingSound& Playing() {
  static TPlayingSound sound;
  return sound;
}

// The first player of the desktop's sound servers found on the path, with
// the arguments it needs before the file.
bool FindPlayer(QString& Program, QStringList& Arguments) {
  const struct {
    const char* Name;
    QStringList Arguments;
  } players[] = {{"paplay", {}}, {"pw-play", {}}, {"aplay", {"-q"}}};
  for (const auto& player : players) {
    Program = QStandardPaths::findExecutable(player.Name);
    Arguments = player.Arguments;
    if (!Program.isEmpty()) return true;
  }
  return false;
}

}  // namespace

bool PlayWaveSound(const String& WaveBytes) {
  StopWaveSound();
  QString program;
  QStringList arguments;
  if (!FindPlayer(program, arguments)) return false;
  auto file = std::make_unique<QTemporaryFile>();
  if (!file->open() || file->write(WaveBytes.data(), static_cast<qint64>(WaveBytes.size())) !=
                           static_cast<qint64>(WaveBytes.size()) || !file->flush())
    return false;
  auto player = std::make_unique<QProcess>();
  player->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  player->setStandardOutputFile(QProcess::nullDevice());
  player->start(program, arguments << file->fileName());
  if (!player->waitForStarted()) return false;
  Playing() = {std::move(file), std::move(player)};
  return true;
}

void StopWaveSound() {
  TPlayingSound& sound = Playing();
  if (sound.Player && sound.Player->state() != QProcess::NotRunning) {
    sound.Player->kill();
    sound.Player->waitForFinished();
  }
  sound = {};
}

bool WaveSoundPlaying() {
  const TPlayingSound& sound = Playing();
  if (!sound.Player) return false;
  sound.Player->waitForFinished(0);  // notices a player that has ended meanwhile
  return sound.Player->state() != QProcess::NotRunning;
}

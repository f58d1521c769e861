#include "framework/graphics/Display.h"

#include <QGuiApplication>
#include <QScreen>

int DisplayColorDepth() {
  const bool guiIsUp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
  const QScreen* screen = guiIsUp ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? screen->depth() : 32;
}

#include "framework/controls/ScreenCanvas.h"

#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <memory>

#include "framework/controls/GuiTest.h"
#include "framework/controls/internal/ControlsInternal.h"
#include "framework/graphics/internal/GraphicsQt.h"

namespace {

// The window above all others that shows the marks.
class TMarksWindow : public QWidget {
public:
  TMarksWindow()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  QImage Marks;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, Marks);
  }
};

// The picture every screen canvas draws on, kept while marks are shown.
struct TScreenSurface {
  QRect Geometry;
  QImage Original;
  QImage Image;
  std::unique_ptr<QPainter> Painter;
  int Canvases = 0;
  std::unique_ptr<TMarksWindow> Window;

  // The program's visible windows over the desktop (black where the window
  // system gives no picture of it). The offscreen platform has no desktop:
  // its screen grab is the program's own windows (painted below anyway) on
  // a picture whose other pixels it never sets, so it is not taken there.
  void TakePicture() {
    QScreen* screen = QGuiApplication::primaryScreen();
    Geometry = screen ? screen->virtualGeometry() : QRect(0, 0, 1, 1);
    Original = QImage(Geometry.size(), QImage::Format_RGB32);
    Original.fill(Qt::black);
    QPainter p(&Original);
    if (screen && QGuiApplication::platformName() != "offscreen") {
      const QPixmap desktop = screen->grabWindow(0);
      if (!desktop.isNull()) p.drawPixmap(QRect(QPoint(), Geometry.size()), desktop);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible() || window == Window.get() || window->isMinimized()) continue;
      const QPixmap shot = window->grab();
      p.drawPixmap(QRect(window->geometry().topLeft() - Geometry.topLeft(), window->size()), shot);
    }
    p.end();
    Image = Original.copy();
  }

  QPainter* Attach() {
    if (Image.isNull()) TakePicture();
    if (!Painter) {
      Painter = std::make_unique<QPainter>(&Image);
      Painter->translate(-Geometry.left(), -Geometry.top());
    }
    ++Canvases;
    return Painter.get();
  }

  void Detach() {
    if (--Canvases > 0) return;
    Painter.reset();
    if (Window) return;
    Image = QImage();
    Original = QImage();
  }

  // Shows where the picture differs from the screen; nothing to show ends it.
  void ShowMarks() {
    QImage marks(Image.size(), QImage::Format_ARGB32_Premultiplied);
    marks.fill(Qt::transparent);
    bool any = false;
    for (int y = 0; y < Image.height(); ++y) {
      const auto* now = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
      const auto* was = reinterpret_cast<const QRgb*>(Original.constScanLine(y));
      auto* out = reinterpret_cast<QRgb*>(marks.scanLine(y));
      for (int x = 0; x < Image.width(); ++x)
        if ((now[x] & 0xFFFFFF) != (was[x] & 0xFFFFFF)) {
          out[x] = now[x] | 0xFF000000u;
          any = true;
        }
    }
    if (!any) {
      Window.reset();
      return;
    }
    if (!Window) Window = std::make_unique<TMarksWindow>();
    // Shaped to the marks: without a compositing window manager the
    // window's transparent pixels would show black over the whole screen.
    Window->setMask(QBitmap::fromImage(marks.createAlphaMask()));
    Window->Marks = std::move(marks);
    Window->setGeometry(Geometry);
    if (!Window->isVisible()) Window->show();
    Window->raise();
    Window->update();
  }
};

// Never destroyed: its window must not outlive the GUI application at exit.
TScreenSurface& Surface() {
  static auto* surface = new TScreenSurface;
  return *surface;
}

}  // namespace

TScreenCanvas::~TScreenCanvas() { DestroyHandle(); }

void TScreenCanvas::CreateHandle() {
  GuiApplicationNeeded();
  SetPainter(Surface().Attach());
  FAttached = true;
}

void TScreenCanvas::DestroyHandle() {
  SetPainter(nullptr);
  if (std::exchange(FAttached, false)) Surface().Detach();
}

void TScreenCanvas::Changed() {
  TCanvas::Changed();
  if (FAttached) Surface().ShowMarks();
}

HDC GetDC(HWND Handle) {
  if (!Handle) return new TScreenCanvas;
  TControl* control = FindControl(Handle);
  return control ? new TControlCanvas(control) : nullptr;
}

int ReleaseDC(HWND, HDC DC) {
  delete DC;
  return DC ? 1 : 0;
}

namespace GuiTest {

bool ScreenMarks(TBitmap& Bitmap) {
  TScreenSurface& surface = Surface();
  if (!surface.Window || !surface.Window->isVisible()) return false;
  SetBitmapImage(Bitmap, surface.Window->Marks, pf32bit);
  return true;
}

}  // namespace GuiTest

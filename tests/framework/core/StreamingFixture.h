#pragma once
// A component that streams one published property of each kind, an object
// property, a string list, a collection, a component reference, defined
// properties (a binary block, an integer list, an obsolete flag read and
// discarded) and its owned components as children; for the streaming tests
// and the fuzz target.

#include <cstdint>
#include <vector>

#include "framework/core/Classes.h"
#include "framework/core/EnumSet.h"
#include "framework/core/Strings.h"
#include "framework/core/TypInfo.h"

enum class TSampleShape { shCircle, shSquare, shTriangle };
enum class TSampleStyle { ssBold, ssItalic, ssUnderline };
using TSampleStyles = TEnumSet<TSampleStyle>;

class TSampleFont : public TPersistent {
  VORNAXIS_CLASS_INFO

public:
  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  int Size() const { return FSize; }
  void SetSize(int Value) { FSize = Value; }

private:
  String FName;
  int FSize = 8;
};

class TSampleItem : public TCollectionItem {
  VORNAXIS_CLASS_INFO

public:
  explicit TSampleItem(TCollection* ACollection) : TCollectionItem(ACollection) {}
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  int Width() const { return FWidth; }
  void SetWidth(int Value) { FWidth = Value; }
  TComponent* Link() const { return FLink; }
  void SetLink(TComponent* Value) { FLink = Value; }

private:
  String FCaption;
  int FWidth = 50;
  TComponent* FLink = nullptr;
};

class TSampleComponent : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  explicit TSampleComponent(TComponent* AOwner);
  ~TSampleComponent() override;

  int Count() const { return FCount; }
  void SetCount(int Value) { FCount = Value; }
  std::int64_t Big() const { return FBig; }
  void SetBig(std::int64_t Value) { FBig = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  TSampleShape Shape() const { return FShape; }
  void SetShape(TSampleShape Value) { FShape = Value; }
  TSampleStyles Style() const { return FStyle; }
  void SetStyle(TSampleStyles Value) { FStyle = Value; }
  double Ratio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  std::int32_t Color() const { return FColor; }
  void SetColor(std::int32_t Value) { FColor = Value; }
  TSampleFont* Font() const { return FFont.get(); }
  TStringList* Lines() const { return FLines.get(); }
  TCollection* Items() const { return FItems.get(); }
  TSampleItem* Item(int Index) const { return static_cast<TSampleItem*>(FItems->Items(Index)); }
  TComponent* Buddy() const { return FBuddy; }
  void SetBuddy(TComponent* Value);
  // Streamed as the binary property "Data", when not empty.
  String Data;
  // Streamed as the integer list "Widths", when not empty.
  std::vector<int> Widths;

  // Its owned components, in order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  // What reading showed.
  int LoadedCount = 0;
  TComponent* BuddyWhenLoaded = nullptr;
  TComponent* ParentWhenRead = nullptr;
  bool ReadingWhenCaptionSet = false;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void ReadState(TReader* Reader) override;
  void DefineProperties(TFiler* Filer) override;
  TComponent* GetChildOwner() override { return this; }

private:
  int FCount = 0;
  std::int64_t FBig = 0;
  bool FEnabled = true;
  TSampleShape FShape = TSampleShape::shCircle;
  TSampleStyles FStyle;
  double FRatio = 0;
  String FCaption;
  std::int32_t FColor = 0;
  std::unique_ptr<TSampleFont> FFont;
  std::unique_ptr<TStringList> FLines;
  std::unique_ptr<TCollection> FItems;
  TComponent* FBuddy = nullptr;
};

// Unsigned properties of each width.
class TSampleUnsigned : public TComponent {
  VORNAXIS_CLASS_INFO

public:
  using TComponent::TComponent;
  std::uint8_t Opacity() const { return FOpacity; }
  void SetOpacity(std::uint8_t Value) { FOpacity = Value; }
  std::uint16_t Key() const { return FKey; }
  void SetKey(std::uint16_t Value) { FKey = Value; }
  std::uint32_t Interval() const { return FInterval; }
  void SetInterval(std::uint32_t Value) { FInterval = Value; }

private:
  std::uint8_t FOpacity = 0;
  std::uint16_t FKey = 0;
  std::uint32_t FInterval = 0;
};

// Registers the sample classes (once; again does nothing).
void RegisterSampleClasses();

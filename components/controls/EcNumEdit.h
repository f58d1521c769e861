#pragma once
// The numeric edit: a framed edit for one number. It lets through only the
// keys a number can be typed with, shows the value in a display format,
// reads the value back from whatever the text holds, and checks it against
// a range when the user leaves it, snapping it to the limit or, when the
// range-error handler says so, keeping the focus until it is corrected.

#include <functional>

#include "components/controls/EcEdit.h"

// AutoCorrect starts true: the value snaps to AdjustedValue; cleared, the
// entered value stays and the focus with it.
using TEcRangeErrorEvent =
    std::function<void(TObject* Sender, double EnteredValue, double AdjustedValue, bool& AutoCorrect)>;

class TEcNumericEdit : public TEcEdit {
  VORNAXIS_CLASS_INFO

public:
  explicit TEcNumericEdit(TComponent* AOwner);

  // An empty text is allowed and reads as BlankValue.
  bool AllowBlank() const { return FAllowBlank; }
  void SetAllowBlank(bool Value) { FAllowBlank = Value; }
  double BlankValue() const { return FBlankValue; }
  void SetBlankValue(double Value) { FBlankValue = Value; }
  // Checks the range even while Min equals Max.
  bool CheckRange() const { return FCheckRange; }
  void SetCheckRange(bool Value) { FCheckRange = Value; }
  // Sections for positive;negative;zero values, "0" and "#" digit places,
  // "," thousands separators, "." the decimal point, parentheses as they stand.
  const String& DisplayFormat() const { return FDisplayFormat; }
  virtual void SetDisplayFormat(const String& Value);
  bool IntegersOnly() const { return FIntegersOnly; }
  virtual void SetIntegersOnly(bool Value);
  double Min() const { return FMin; }
  virtual void SetMin(double Value);
  double Max() const { return FMax; }
  virtual void SetMax(double Value);
  // The number the text holds (no range check); setting it rewrites the
  // text only when it holds another number.
  virtual double GetValue();
  virtual void SetValue(double Value);
  double Value() { return GetValue(); }
  int IntValue() { return GetIntValue(); }
  void SetIntValue(int Value) { SetIntValueOf(Value); }

  TEcRangeErrorEvent OnRangeError;

protected:
  virtual bool IsValidChar(char32_t Key) const;
  virtual String FormatValue(double Value) const;
  virtual double TextToValue() const;
  virtual int GetIntValue();
  virtual void SetIntValueOf(int Value);
  // The value within the range: snapped to the limit it passed, or left as
  // entered with KeepFocus set when the range-error handler asks so.
  virtual double CheckValue(bool& KeepFocus, double Value);
  virtual void DoRangeError(double EnteredValue, double AdjustedValue, bool& AutoCorrect);

  void Loaded() override;
  void Change() override;
  void KeyPress(char32_t& Key) override;
  void WndProc(TMessage& Message) override;
  void CMEnter(TMessage& Message) override;
  void CMExit(TMessage& Message) override;

private:
  // The value as the form resource holds it.
  double StreamedValue() const { return const_cast<TEcNumericEdit*>(this)->GetValue(); }
  void SetStreamedValue(double Value) { SetValue(Value); }

  bool FAllowBlank = false;
  double FBlankValue = 0;
  bool FCheckRange = false;
  String FDisplayFormat = ",0;(,0)";
  bool FIntegersOnly = true;
  double FMin = 0;
  double FMax = 0;
  double FStoredValue = 0;  // as of the last focus entry or exit check
  bool FValueChanged = false;
  bool FLoading = false;
};

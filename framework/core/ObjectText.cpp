/*
 * Converts one streamed component between the binary form read by TReader and written by TWriter,
 * and the indented text form. TBinaryToText walks an object recursively: prefix, class and name,
 * then properties up to a list end, then children up to a second list end, appending text to
 * FText. The other way, TParser cuts the text into identifiers, strings, integers, floats and
 * one-character symbols, and TTextToBinary consumes them in the same order, writing through
 * TWriter. Both sides count the nesting of objects, lists and collections together and raise an
 * error past the limit.
 */
#include "framework/core/ObjectText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "framework/core/Encoding.h"
#include "framework/core/Reader.h"
#include "framework/core/Writer.h"

namespace {

const char* const kLineBreak = "\r\n";
constexpr int kBinaryBytesPerLine = 32;

bool IsIntegerValue(TValueType Type) {
  return Type == TValueType::vaInt8 || Type == TValueType::vaInt16 || Type == TValueType::vaInt32 ||
         Type == TValueType::vaInt64;
}

bool IsStringValue(TValueType Type) {
  return Type == TValueType::vaString || Type == TValueType::vaLString || Type == TValueType::vaWString ||
         Type == TValueType::vaUTF8String;
}

// Printable ASCII in quotes, every other UTF-16 unit as #n.
String QuotedText(const String& Text) {
  String out;
  bool quoted = false;
  for (char16_t unit : Utf8ToUtf16(Text)) {
    // Only units 0x20 to 0x7E go inside quotes; the flag flips at each change, opening or closing
    // a quote.
    const bool printable = unit >= ' ' && unit < 0x7F;
    if (printable != quoted) {
      out += '\'';
      quoted = printable;
    }
    // Trace: "A", CR, LF, "B" gives 'A'#13#10'B', and a quote inside is doubled, so It's gives
    // 'It''s'.
    if (!printable)
      out += "#" + IntToStr(unit);
    else
      out += unit == '\'' ? String("''") : String(1, static_cast<char>(unit));
  }
  if (quoted) out += '\'';
  // Empty text produces nothing in the loop, so it is written as '' to read back as a string.
  return out.empty() ? String("''") : out;
}

// The shortest text that reads back as the same double, always with a
// decimal point or an exponent so that it reads as a float.
String FloatText(double Value) {
  char buffer[32];
  // std::to_chars without a format gives the shortest text that reads back as the same double.
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, Value).ptr;
  String text(buffer, end);
  // 3.0 prints as "3" and becomes "3.0", so TParser reads it as a float rather than an integer.
  if (text.find_first_of(".e") == String::npos) text += ".0";
  // The exponent letter is uppercased, e.g. "1e+20" becomes "1E+20"; TParser reads either case.
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

class TBinaryToText {
public:
  explicit TBinaryToText(TStream* Input) : FReader(Input) {}

  String Convert() {
    // The signature comes first, then exactly one root object.
    FReader.ReadSignature();
    ConvertObject(String());
    return FText;
  }

private:
  void ConvertObject(const String& Indent) {
    // FDepth counts objects, lists and collections together; it is checked on entry and undone on
    // exit.
    CheckFilerNesting(++FDepth);
    TFilerFlags flags;
    int position = 0;
    FReader.ReadPrefix(flags, position);
    const String className = FReader.ReadStr();
    const String name = FReader.ReadStr();
    // ffInherited wins when both flags are set.
    const char* keyword = flags.Contains(TFilerFlag::ffInherited) ? "inherited"
                          : flags.Contains(TFilerFlag::ffInline)  ? "inline"
                                                                  : "object";
    // An object without a name is written with its class alone, "object TRoot"; TTextToBinary
    // reads a single identifier back as the class.
    FText += Indent + keyword + " " + (name.empty() ? String() : name + ": ") + className;
    if (flags.Contains(TFilerFlag::ffChildPos)) FText += " [" + IntToStr(position) + "]";
    FText += kLineBreak;
    while (!FReader.EndOfList()) ConvertProperty(Indent + "  ");
    // The first list end closes the properties; children follow until a second list end.
    FReader.ReadListEnd();
    while (!FReader.EndOfList()) ConvertObject(Indent + "  ");
    FReader.ReadListEnd();
    FText += Indent + "end" + kLineBreak;
    --FDepth;
  }

  void ConvertProperty(const String& Indent) {
    FText += Indent + FReader.ReadStr() + " = ";
    ConvertValue(Indent);
    FText += kLineBreak;
  }

  void ConvertValue(const String& Indent) {
    const TValueType type = FReader.NextValue();
    if (IsIntegerValue(type)) {
      // Every integer width is read as 64 bits and printed in decimal, so the stored width is not
      // kept in the text.
      FText += IntToStr(FReader.ReadInt64());
    } else if (IsStringValue(type)) {
      FText += QuotedText(FReader.ReadString());
    } else {
      switch (type) {
        case TValueType::vaList:
          ConvertList(Indent);
          break;
        case TValueType::vaExtended:
        case TValueType::vaSingle:
        case TValueType::vaCurrency:
        case TValueType::vaDate:
        case TValueType::vaDouble:
          // All float-like types pass through FloatText as a double; the text does not say which
          // type was stored.
          FText += FloatText(FReader.ReadFloat());
          break;
        case TValueType::vaBinary:
          ConvertBinary(Indent);
          break;
        case TValueType::vaSet:
          ConvertSet();
          break;
        case TValueType::vaCollection:
          ConvertCollection(Indent);
          break;
        default:
          // Every remaining value type is read by ReadIdent and its text written bare.
          FText += FReader.ReadIdent();
      }
    }
  }

  void ConvertList(const String& Indent) {
    CheckFilerNesting(++FDepth);
    FReader.ReadListBegin();
    FText += "(";
    while (!FReader.EndOfList()) {
      // Each item goes on its own line, two spaces deeper, and ")" follows the last item directly,
      // as in "('one'" newline "'two')".
      FText += kLineBreak + Indent + "  ";
      ConvertValue(Indent + "  ");
    }
    FReader.ReadListEnd();
    FText += ")";
    --FDepth;
  }

  void ConvertBinary(const String& Indent) {
    const String bytes = FReader.ReadBinary();
    FText += "{";
    for (size_t i = 0; i < bytes.size(); ++i) {
      // A line break and indent start every 32 bytes (64 hex digits), the first byte included, so
      // 40 bytes give a line of 32 and a line of 8.
      if (i % kBinaryBytesPerLine == 0) FText += kLineBreak + Indent + "  ";
      FText += IntToHex(static_cast<unsigned char>(bytes[i]), 2);
    }
    FText += "}";
  }

  void ConvertSet() {
    // Consumes the set's type marker; its element names follow and an empty name ends them.
    FReader.ReadValue();
    FText += "[";
    // separator starts empty, so only elements after the first get ", ".
    for (String element = FReader.ReadStr(), separator; !element.empty(); element = FReader.ReadStr()) {
      FText += separator + element;
      separator = ", ";
    }
    FText += "]";
  }

  void ConvertCollection(const String& Indent) {
    CheckFilerNesting(++FDepth);
    // Consumes the collection's type marker before its items.
    FReader.ReadValue();
    FText += "<";
    while (!FReader.EndOfList()) {
      FText += kLineBreak + Indent + "  item";
      // An integer before an item's property list is the item's index, written as "item [n]".
      if (IsIntegerValue(FReader.NextValue())) FText += " [" + IntToStr(FReader.ReadInteger()) + "]";
      FText += kLineBreak;
      FReader.ReadListBegin();
      while (!FReader.EndOfList()) ConvertProperty(Indent + "    ");
      FReader.ReadListEnd();
      // Each item's "end" follows its properties, and ">" follows the last "end" directly.
      FText += Indent + "  end";
    }
    FReader.ReadListEnd();
    FText += ">";
    --FDepth;
  }

  TReader FReader;
  String FText;
  int FDepth = 0;
};

// ---------------------------------------------------------------------------
// Text to binary

enum class TToken { toEOF, toSymbol, toIdent, toString, toInteger, toFloat };

class TParser {
public:
  // Reads the first token at once, so Token() is valid right after construction.
  explicit TParser(String AText) : FText(std::move(AText)) { Next(); }

  TToken Token() const { return FToken; }
  bool IsSymbol(char Symbol) const { return FToken == TToken::toSymbol && FSymbol == Symbol; }
  bool IsIdent(const char* Ident) const { return FToken == TToken::toIdent && SameText(FValue, Ident); }
  const String& Value() const { return FValue; }
  std::int64_t IntValue() const { return FInteger; }
  double FloatValue() const { return FFloat; }

  [[noreturn]] void Error(const String& Message) const {
    // FLine is counted by SkipBlanks from the line feeds passed so far.
    throw EParserError(Format("%s on line %d", {Message, FLine}));
  }
  void CheckSymbol(char Symbol) {
    if (!IsSymbol(Symbol)) Error(Format("'%s' expected", {String(1, Symbol)}));
    Next();
  }
  String TakeIdent() {
    if (FToken != TToken::toIdent) Error("Identifier expected");
    String ident = FValue;
    Next();
    return ident;
  }

  void Next() {
    SkipBlanks();
    FValue.clear();
    if (FPos >= FText.size()) {
      FToken = TToken::toEOF;
      return;
    }
    const char c = FText[FPos];
    // A sign belongs to a number only right before a digit; "-x" gives the symbol '-'. "$" starts
    // a hexadecimal number.
    if (IsIdentStart(c))
      ReadIdent();
    else if (c == '\'' || c == '#')
      ReadString();
    else if (IsDigit(c) || c == '$' || ((c == '-' || c == '+') && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1])))
      ReadNumber();
    else {
      FToken = TToken::toSymbol;
      FSymbol = c;
      ++FPos;
    }
  }

  // The hexadecimal digits between "{" (already taken) and "}".
  String TakeBinary() {
    String bytes;
    // pending holds the first digit of a pair; blanks may stand anywhere between digits, so "0A
    // 0B" gives the two bytes 0x0A and 0x0B.
    int pending = -1;
    for (;; ++FPos) {
      SkipBlanks();
      if (FPos >= FText.size()) Error("'}' expected");
      const char c = FText[FPos];
      if (c == '}') break;
      const int digit = HexDigit(c);
      if (digit < 0) Error("Invalid binary value");
      if (pending < 0) {
        pending = digit;
      } else {
        bytes += static_cast<char>(pending * 16 + digit);
        pending = -1;
      }
    }
    // An odd count of digits leaves half a byte, which is rejected.
    if (pending >= 0) Error("Invalid binary value");
    // Skips the "}" and reads the token after it, since the hex digits were taken directly from
    // the text, not as tokens.
    ++FPos;
    Next();
    return bytes;
  }

private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
  static int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  void SkipBlanks() {
    // Every byte up to the space character is blank; only LF counts a line, so CR LF counts once.
    for (; FPos < FText.size() && static_cast<unsigned char>(FText[FPos]) <= ' '; ++FPos)
      if (FText[FPos] == '\n') ++FLine;
  }

  // Names with dots ("Font.Name", "Form.Button") are one identifier.
  void ReadIdent() {
    const size_t start = FPos;
    while (FPos < FText.size() && (IsIdentStart(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == '.')) ++FPos;
    FToken = TToken::toIdent;
    FValue = FText.substr(start, FPos - start);
  }

  // Quoted pieces and #n units, side by side.
  void ReadString() {
    std::u16string units;
    // Quoted pieces and #n units with nothing between them join into one string, e.g.
    // 'A'#13#10'B'.
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      if (FText[FPos] == '#') {
        ++FPos;
        const std::uint64_t unit = TakeNumber();
        // Each #n is one UTF-16 unit, so a character beyond 0xFFFF needs two, its surrogate pair.
        if (unit > 0xFFFF) Error("Invalid string constant");
        units += static_cast<char16_t>(unit);
        continue;
      }
      String piece;
      for (++FPos;; ++FPos) {
        // A quoted piece may not run past the end of the line or of the text.
        if (FPos >= FText.size() || FText[FPos] == '\n') Error("Invalid string constant");
        if (FText[FPos] == '\'') {
          // A doubled quote steps over the first and appends the second as text; a single quote
          // ends the piece.
          if (FPos + 1 >= FText.size() || FText[FPos + 1] != '\'') break;
          ++FPos;
        }
        piece += FText[FPos];
      }
      ++FPos;
      units += Utf8ToUtf16(piece);
    }
    FToken = TToken::toString;
    // Units are gathered as UTF-16 so that two #n surrogate halves form one character before the
    // conversion to UTF-8.
    FValue = Utf16ToUtf8(units);
  }

  // A decimal or "$" hexadecimal integer without sign.
  std::uint64_t TakeNumber() {
    const bool hex = FPos < FText.size() && FText[FPos] == '$';
    if (hex) ++FPos;
    std::uint64_t value = 0;
    const char* first = FText.data() + FPos;
    // No digit, or a value beyond 64 bits, gives an error from std::from_chars and so "Number
    // expected".
    const auto [end, error] = std::from_chars(first, FText.data() + FText.size(), value, hex ? 16 : 10);
    if (error != std::errc()) Error("Number expected");
    FPos += static_cast<size_t>(end - first);
    return value;
  }

  // A float is told by the fraction or exponent after its digits, before
  // they are taken as an integer: its integer part may be beyond 64 bits.
  void ReadNumber() {
    const size_t start = FPos;
    const bool negative = FText[FPos] == '-';
    if (FText[FPos] == '-' || FText[FPos] == '+') ++FPos;
    // At least one decimal digit followed by ".", "E" or "e" makes a float: "12E3" is one, while
    // "$1E" stops at the "$" and stays a hexadecimal integer.
    const size_t digitsEnd = FText.find_first_not_of("0123456789", FPos);
    if (digitsEnd != String::npos && digitsEnd > FPos &&
        (FText[digitsEnd] == '.' || FText[digitsEnd] == 'E' || FText[digitsEnd] == 'e'))
      return ReadFloat(start);
    const std::uint64_t magnitude = TakeNumber();
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) Error("Number expected");
    // Negating in unsigned arithmetic before the cast avoids signed overflow: magnitude 2^63 gives
    // the lowest int64.
    FInteger = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    FToken = TToken::toInteger;
  }

  void ReadFloat(size_t Start) {
    // std::from_chars takes a leading "-" but not "+", so a "+" is skipped.
    const char* first = FText.data() + Start + (FText[Start] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, FText.data() + FText.size(), FFloat);
    if (error != std::errc() || !std::isfinite(FFloat)) Error("Number expected");
    // The position moves to where std::from_chars stopped reading.
    FPos = static_cast<size_t>(end - FText.data());
    FToken = TToken::toFloat;
  }

  String FText;
  size_t FPos = 0;
  int FLine = 1;
  TToken FToken = TToken::toEOF;
  char FSymbol = 0;
  String FValue;
  std::int64_t FInteger = 0;
  double FFloat = 0;
};

class TTextToBinary {
public:
  TTextToBinary(const String& Text, TStream* Output) : FParser(Text), FWriter(Output) {}

  void Convert() {
    FWriter.WriteSignature();
    ConvertObject();
    // After the root's "end" only blanks may follow.
    if (FParser.Token() != TToken::toEOF) FParser.Error("End of file expected");
  }

private:
  bool AtObject() const {
    return FParser.IsIdent("object") || FParser.IsIdent("inherited") || FParser.IsIdent("inline");
  }

  void Nest() {
    // Each caller undoes its step when it ends normally.
    if (++FDepth > kMaxFilerNesting) FParser.Error("Invalid stream format");
  }

  void ConvertObject() {
    Nest();
    if (!AtObject()) FParser.Error("'object' expected");
    TFilerFlags flags;
    if (FParser.IsIdent("inherited")) flags.Include(TFilerFlag::ffInherited);
    if (FParser.IsIdent("inline")) flags.Include(TFilerFlag::ffInline);
    FParser.Next();
    String name = FParser.TakeIdent();
    String className;
    if (FParser.IsSymbol(':')) {
      FParser.Next();
      className = FParser.TakeIdent();
    } else {
      // With no ':' the one identifier read is the class, and the name stays empty.
      className = std::exchange(name, String());
    }
    std::int64_t position = 0;
    if (FParser.IsSymbol('[')) {
      FParser.Next();
      position = TakeInteger();
      FParser.CheckSymbol(']');
      // ffChildPos is set only when a bracketed position is written.
      flags.Include(TFilerFlag::ffChildPos);
    }
    FWriter.WritePrefix(flags, static_cast<int>(position));
    FWriter.WriteStr(className);
    FWriter.WriteStr(name);
    while (FParser.Token() == TToken::toIdent && !AtObject() && !FParser.IsIdent("end")) ConvertProperty();
    FWriter.WriteListEnd();
    while (AtObject()) ConvertObject();
    FWriter.WriteListEnd();
    // The children must be followed by this object's "end".
    if (!FParser.IsIdent("end")) FParser.Error("'end' expected");
    FParser.Next();
    --FDepth;
  }

  void ConvertProperty() {
    FWriter.WriteStr(FParser.TakeIdent());
    FParser.CheckSymbol('=');
    ConvertValue();
  }

  std::int64_t TakeInteger() {
    if (FParser.Token() != TToken::toInteger) FParser.Error("Number expected");
    const std::int64_t value = FParser.IntValue();
    FParser.Next();
    return value;
  }

  void ConvertValue() {
    switch (FParser.Token()) {
      case TToken::toInteger:
        FWriter.WriteInteger(TakeInteger());
        return;
      case TToken::toFloat:
        FWriter.WriteFloat(FParser.FloatValue());
        FParser.Next();
        return;
      case TToken::toString:
        FWriter.WriteString(TakeString());
        return;
      case TToken::toIdent:
        FWriter.WriteIdent(FParser.TakeIdent());
        return;
      default:
        break;
    }
    if (FParser.IsSymbol('[')) {
      ConvertSet();
    } else if (FParser.IsSymbol('(')) {
      ConvertList();
    } else if (FParser.IsSymbol('<')) {
      ConvertCollection();
    } else if (FParser.IsSymbol('{')) {
      // The current token is "{"; TakeBinary reads the digits directly from the text after it.
      FWriter.WriteBinary(FParser.TakeBinary());
    } else {
      FParser.Error("Invalid property value");
    }
  }

  // Strings joined by "+", as long values are written over several lines.
  String TakeString() {
    // E.g. 'ab' + 'cd' gives "abcd"; a "+" must be followed by another string.
    String text = FParser.Value();
    FParser.Next();
    while (FParser.IsSymbol('+')) {
      FParser.Next();
      if (FParser.Token() != TToken::toString) FParser.Error("String expected");
      text += FParser.Value();
      FParser.Next();
    }
    return text;
  }

  void ConvertSet() {
    FParser.Next();
    FWriter.WriteValue(TValueType::vaSet);
    if (!FParser.IsSymbol(']')) {
      FWriter.WriteStr(FParser.TakeIdent());
      while (FParser.IsSymbol(',')) {
        FParser.Next();
        FWriter.WriteStr(FParser.TakeIdent());
      }
    }
    FParser.CheckSymbol(']');
    // An empty name ends the set, as the binary side reads names until an empty one; "[]" writes
    // the marker and this terminator only.
    FWriter.WriteStr(String());
  }

  void ConvertList() {
    Nest();
    FParser.Next();
    FWriter.WriteListBegin();
    while (!FParser.IsSymbol(')')) ConvertValue();
    FParser.Next();
    FWriter.WriteListEnd();
    --FDepth;
  }

  void ConvertCollection() {
    Nest();
    FParser.Next();
    FWriter.WriteValue(TValueType::vaCollection);
    while (FParser.IsIdent("item")) {
      FParser.Next();
      if (FParser.IsSymbol('[')) {
        FParser.Next();
        // An optional index is written as an integer before the item's property list.
        FWriter.WriteInteger(TakeInteger());
        FParser.CheckSymbol(']');
      }
      FWriter.WriteListBegin();
      while (!FParser.IsIdent("end")) ConvertProperty();
      FParser.Next();
      FWriter.WriteListEnd();
    }
    FParser.CheckSymbol('>');
    // One list end closes the collection after its items.
    FWriter.WriteListEnd();
    --FDepth;
  }

  TParser FParser;
  TWriter FWriter;
  int FDepth = 0;
};

}  // namespace

// The whole text is built before anything is written, so an error while reading leaves Output
// untouched.
void ObjectBinaryToText(TStream* Input, TStream* Output) { Output->WriteString(TBinaryToText(Input).Convert()); }

void ObjectTextToBinary(TStream* Input, TStream* Output) {
  // Takes every byte from the current position to the end and converts it to UTF-8 before parsing.
  const String text = Input->ReadString(Input->Size() - Input->Position());
  TTextToBinary(FileTextToUtf8(text), Output).Convert();
}

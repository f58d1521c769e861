#pragma once
// The binary form format components stream in, and what its reader and
// writer share.
//
// A stream starts with the signature "TPF0". A component is an optional
// prefix byte (0xF0 | its flags, then its child position as an integer when
// ffChildPos is among them), its class name and its name as short strings
// (a length byte, then the bytes), its properties up to a vaNull, and its
// children, each a component, up to a vaNull. A property is its name as a
// short string (a path such as "Font.Name" for the property of an object
// property) followed by a value: a value-type byte and what that type holds.
// Numbers are little-endian. Lists hold values up to a vaNull; a collection
// holds items, each an optional integer and a list of properties up to a
// vaNull, up to a vaNull; a set holds short-string element names up to an
// empty one; binary data is a 32-bit length and the bytes.

#include <cstdint>
#include <functional>

#include "framework/core/Classes.h"
#include "framework/core/CoreLayer.h"
#include "framework/core/EnumSet.h"
#include "framework/core/Streams.h"

enum class TValueType : std::uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble
};

// ffInherited: the component exists in the ancestor, and the stream holds
// only what differs; ffChildPos: its position among its siblings differs from
// the ancestor's; ffInline: a frame placed inside another root.
enum class TFilerFlag { ffInherited, ffChildPos, ffInline };
using TFilerFlags = TEnumSet<TFilerFlag>;

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

class TFiler : public TObject {
public:
  explicit TFiler(TStream* AStream) : FStream(AStream) {}

  TStream* Stream() const { return FStream; }
  // The component at the top of what is read or written.
  TComponent* Root() const { return FRoot; }
  // The component whose owned components are referred to by their names alone.
  TComponent* LookupRoot() const { return FLookupRoot; }
  // While writing: the object in the ancestor that matches the one being
  // written, whose values need not be written again; null otherwise and
  // always while reading.
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* Value) { FAncestor = Value; }

  // A value the object streams itself, called from its DefineProperties.
  // Reading: when the property being read has this Name (compared without
  // case), ReadData reads its value. Writing: when HasData, the name is
  // written and WriteData writes the value. A null procedure reads or writes
  // nothing (a property that is only read back from older streams).
  virtual void DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
  // The same for a block of bytes, which the procedures read from or write
  // to a stream of their own.
  virtual void DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                    bool HasData) = 0;

protected:
  TStream* FStream;
  TComponent* FRoot = nullptr;  // raw: streaming
  TComponent* FLookupRoot = nullptr;  // raw: streaming
  TPersistent* FAncestor = nullptr;  // raw: streaming
};

inline constexpr char kFilerSignature[4] = {'T', 'P', 'F', '0'};

// Components, lists and collections nest at most this deep; a deeper stream
// raises EReadError "Invalid stream format" rather than exhausting the stack.
inline constexpr int kMaxFilerNesting = 100;
void CheckFilerNesting(int Depth);

// The 10-byte extended float of the format (sign, 15-bit exponent, 64-bit
// mantissa with its integer bit). A double converts exactly; converting back
// answers false for a value a double cannot hold (infinite, not a number or
// beyond its range).
void DoubleToExtended(double Value, std::uint8_t (&Bytes)[10]);
bool ExtendedToDouble(const std::uint8_t (&Bytes)[10], double& Value);

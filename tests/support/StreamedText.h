#pragma once
// Components written to the binary form format and read back, with the text
// form in between, so that a test can state what a component streams as the
// lines of its text form.

#include <initializer_list>
#include <memory>

#include "framework/core/Classes.h"
#include "framework/core/ObjectText.h"
#include "framework/core/Streams.h"

namespace testing_support {

// The lines of a text form, each ended by CR LF.
inline String TextLines(std::initializer_list<const char*> Lines) {
  String text;
  for (const char* line : Lines) text += String(line) + "\r\n";
  return text;
}

// Component in the binary form format.
inline String WrittenBytes(TComponent* Component) {
  TStringStream stream;
  stream.WriteComponent(Component);
  return stream.DataString();
}

inline String BytesAsText(const String& Bytes) {
  TStringStream input(Bytes);
  TStringStream output;
  ObjectBinaryToText(&input, &output);
  return output.DataString();
}

inline String TextAsBytes(const String& Text) {
  TStringStream input(Text);
  TStringStream output;
  ObjectTextToBinary(&input, &output);
  return output.DataString();
}

// Component's text form.
inline String WrittenText(TComponent* Component) { return BytesAsText(WrittenBytes(Component)); }

// Reads Bytes into Into (loaded as a form resource is) and answers it.
template <class T>
T* ReadInto(const String& Bytes, T* Into) {
  TStringStream stream(Bytes);
  stream.ReadComponent(Into);
  return Into;
}

// Reads Bytes into a new component of the class the stream names, which must
// be registered and of class T.
template <class T>
std::unique_ptr<T> ReadNew(const String& Bytes) {
  TStringStream stream(Bytes);
  std::unique_ptr<TComponent> read(stream.ReadComponent(nullptr));
  std::unique_ptr<T> typed(dynamic_cast<T*>(read.get()));
  if (typed) read.release();
  return typed;
}

}  // namespace testing_support

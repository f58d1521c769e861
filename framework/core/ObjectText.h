#pragma once
// The text form of streamed components, so that a stream can be read and
// stated as text:
//
//   object Root: TRoot
//     Caption = 'Vornaxis'#13#10'Launcher'
//     Font.Size = -11
//     Options = [opFirst, opSecond]
//     Items.Strings = (
//       'one'
//       'two')
//     Columns = <
//       item
//         Width = 40
//       end>
//     Data = {
//       0A0B0C}
//     object Child: TChild
//     end
//   end
//
// "inherited" and "inline" stand for "object" with those flags; "[n]" after
// the class gives the child position. Strings quote printable ASCII and give
// other UTF-16 units as #n; integers are decimal or "$" hexadecimal; floats
// have a "." or an exponent. Lines end with CR LF.

#include "framework/core/CoreLayer.h"
#include "framework/core/Streams.h"

// Reads one streamed component at Input's position (as TReader does, raising
// its errors) and writes its text form to Output.
void ObjectBinaryToText(TStream* Input, TStream* Output);
// Reads the text form from Input's position to its end (UTF-8, or
// Windows-1252 when it is not) and writes the binary form to Output. Text
// that is not a component raises EParserError "%s on line %d".
void ObjectTextToBinary(TStream* Input, TStream* Output);

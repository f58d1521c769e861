#pragma once
// Name matching with "*" (any run of characters, separators included) and
// "?" (one character), ignoring letter case. TMask matches files on disk;
// WildcardMatch matches the entries of an archive.

#include <vector>

#include "framework/core/SysUtils.h"

class TMask {
public:
  // Compiles the mask; more than 30 star-preceded steps raise Exception
  // "'%s' is an invalid mask at (%d)".
  explicit TMask(const String& MaskValue);
  bool Matches(const String& FileName) const;

private:
  enum class TStepKind { Literal, AnyChar, End };
  struct TStep {
    bool Star = false;
    TStepKind Kind = TStepKind::Literal;
    char32_t Literal = 0;  // upper-cased
  };
  bool Fits(const TStep& step, const std::vector<char32_t>& name, size_t at) const;

  std::vector<TStep> FSteps;
};

bool MaskMatch(const String& FileName, const String& Mask);

// "*.*" matches every name; a star never matches the empty rest of a name
// unless it is the whole rest of the pattern.
bool WildcardMatch(const String& Name, const String& Pattern, bool IgnoreCase);

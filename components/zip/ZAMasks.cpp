#include "components/zip/ZAMasks.h"

#include "components/zip/ZACollation.h"

namespace {

constexpr int kMaxStars = 30;

}  // namespace

TMask::TMask(const String& MaskValue) {
  // "*.*" means every name, with or without a dot, as it does everywhere.
  const std::vector<char32_t> mask = Utf8ToCodePoints(MaskValue == "*.*" ? "*" : MaskValue);
  bool star = false;
  int stars = 0;
  auto addStep = [&](TStepKind kind, char32_t literal, size_t position) {
    if (star && ++stars > kMaxStars)
      throw Exception(Format("'%s' is an invalid mask at (%d)", {MaskValue, static_cast<int>(position) + 1}));
    FSteps.push_back({star, kind, literal});
    star = false;
  };
  for (size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == U'*') {
      star = true;
    } else if (mask[i] == U'?') {
      if (!star) addStep(TStepKind::AnyChar, 0, i);
    } else {
      addStep(TStepKind::Literal, ZAUpperChar(mask[i]), i);
    }
  }
  addStep(TStepKind::End, 0, mask.size());
}

bool TMask::Fits(const TStep& step, const std::vector<char32_t>& name, size_t at) const {
  if (at >= name.size()) return step.Kind == TStepKind::End;
  switch (step.Kind) {
    case TStepKind::AnyChar:
      return true;
    case TStepKind::Literal:
      return ZAUpperChar(name[at]) == step.Literal;
    case TStepKind::End:
      return false;
  }
  return false;
}

// Steps match single characters, so only the most recent star needs to be
// retried: an earlier star taking more characters can never help a later
// one that already failed at every position.
bool TMask::Matches(const String& FileName) const {
  const std::vector<char32_t> name = Utf8ToCodePoints(FileName);
  size_t at = 0;
  size_t step = 0;
  size_t retryAt = 0;
  size_t retryStep = FSteps.size();  // none
  while (step < FSteps.size()) {
    const TStep& s = FSteps[step];
    if (s.Star) {
      while (at < name.size() && !Fits(s, name, at)) ++at;
      if (at < name.size()) {
        retryAt = at + 1;
        retryStep = step;
      }
    }
    if (Fits(s, name, at)) {
      ++at;
      ++step;
      continue;
    }
    if (retryStep == FSteps.size()) return false;
    at = retryAt;
    step = retryStep;
    retryStep = FSteps.size();
  }
  return true;
}

bool MaskMatch(const String& FileName, const String& Mask) { return TMask(Mask).Matches(FileName); }

bool WildcardMatch(const String& Name, const String& Pattern, bool IgnoreCase) {
  if (Pattern == "*.*") return true;
  const std::vector<char32_t> name = Utf8ToCodePoints(Name);
  const std::vector<char32_t> pattern = Utf8ToCodePoints(Pattern);
  auto restIsStar = [&](size_t p) { return p + 1 == pattern.size() && pattern[p] == U'*'; };
  auto same = [&](char32_t a, char32_t b) { return (IgnoreCase ? CompareCharIgnoreCase(a, b) : CompareChar(a, b)) == 0; };
  size_t n = 0;
  size_t p = 0;
  bool haveStar = false;
  size_t starPattern = 0;
  size_t starName = 0;
  while (true) {
    if (restIsStar(p)) return true;
    if (n == name.size() && p == pattern.size()) return true;
    bool ok = n < name.size() && p < pattern.size();
    if (ok && pattern[p] == U'*') {
      // The rest is tried against the name from each of its remaining
      // characters, starting with the current one.
      haveStar = true;
      starPattern = p;
      starName = n;
      ++p;
      continue;
    }
    if (ok && (pattern[p] == U'?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
      continue;
    }
    if (!haveStar || starName + 1 >= name.size()) return false;
    n = ++starName;
    p = starPattern + 1;
  }
}

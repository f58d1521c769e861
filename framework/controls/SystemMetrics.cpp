/*
 * Answers system metrics from a fixed table instead of asking a desktop. The screen's size comes
 * from Screen, and every other index is looked up in kMetrics, taking the themed or the classic
 * column by whether the theme services report themes on. The look is read again on each call, so a
 * theme switch shows in the next answer.
 */
#include "framework/controls/SystemMetrics.h"

#include "framework/controls/Forms.h"
#include "framework/graphics/Themes.h"

namespace {

// One metric's index with its value in the classic look and in the themed look.
struct TMetric {
  int Index;
  int Classic;
  int Themed;
};

// The sizes a 96-dpi desktop answers with the classic look and with the blue
// XP look.
constexpr TMetric kMetrics[] = {
    {SM_CXVSCROLL, 17, 17},    {SM_CYHSCROLL, 17, 17},     {SM_CYVSCROLL, 17, 17},   {SM_CXHSCROLL, 17, 17},
    {SM_CYVTHUMB, 17, 17},     {SM_CXHTHUMB, 17, 17},      {SM_CYCAPTION, 19, 26},   {SM_CYSMCAPTION, 16, 18},
    {SM_CXBORDER, 1, 1},       {SM_CYBORDER, 1, 1},        {SM_CXDLGFRAME, 3, 3},    {SM_CYDLGFRAME, 3, 3},
    {SM_CXFRAME, 4, 4},        {SM_CYFRAME, 4, 4},         {SM_CXEDGE, 2, 2},        {SM_CYEDGE, 2, 2},
    {SM_CXICON, 32, 32},       {SM_CYICON, 32, 32},        {SM_CXSMICON, 16, 16},    {SM_CYSMICON, 16, 16},
    {SM_CXCURSOR, 32, 32},     {SM_CYCURSOR, 32, 32},      {SM_CYMENU, 19, 20},      {SM_CXMENUSIZE, 18, 19},
    {SM_CYMENUSIZE, 18, 19},   {SM_CXDOUBLECLK, 4, 4},     {SM_CYDOUBLECLK, 4, 4},   {SM_CXDRAG, 4, 4},
    {SM_CYDRAG, 4, 4},         {SM_CMOUSEBUTTONS, 3, 3},   {SM_MOUSEWHEELPRESENT, 1, 1},
};

}  // namespace

int GetSystemMetrics(int Index) {
  if (Index == SM_CXSCREEN) return Screen->Width();
  if (Index == SM_CYSCREEN) return Screen->Height();
  const bool themed = ThemeServices()->ThemesEnabled();
  // A linear scan of the 31 entries; for example, SM_CYCAPTION answers 26 with themes on and 19
  // with them off.
  for (const TMetric& metric : kMetrics)
    if (metric.Index == Index) return themed ? metric.Themed : metric.Classic;
  // Any index missing from the table, SM_SERVERR2 among them, lands here.
  return 0;
}

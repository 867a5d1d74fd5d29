#pragma once

struct ScreenContext;

// Where an exhibit viewer's Return goes: every screen whose selector test matches is shown,
// in a fixed order, so the last match ends in front. `fromAnswerView` picks the answer views
// instead of the exam screens for the exam selectors. Returns how many screens were shown.
int routeExhibitReturn(ScreenContext &context, bool fromAnswerView);

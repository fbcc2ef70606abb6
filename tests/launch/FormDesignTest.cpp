// The form's description holds together where the program is built: launch/FormDesign.h asserts
// each control's parent, page, tab stop and chosen row, and the resolution lists' rows. What is
// left to check here is which control each page focuses first.

#include "launch/FormDesign.h"

// A page switch leaves the focus on the page's first stop of the Tab key's walk, so that Enter
// there does what it does on that page.
static_assert(FirstFocusOfPage(0) == "Button1");
static_assert(FirstFocusOfPage(1) == "Edit2");
static_assert(FirstFocusOfPage(kPages.size()).empty());

// How a text label lines up in its box. Without SDL: the scene walk and any front end share it.
#pragma once

namespace hl {

enum class Align { Left, Center, Right };

}  // namespace hl

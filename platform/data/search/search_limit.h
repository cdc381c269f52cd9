#pragma once
// The longest text a search box takes.
//
// The engine refuses a LIKE pattern of more than 50,000 bytes ("LIKE or GLOB
// pattern too complex"). A search puts the typed text, folded (never longer),
// between two "%"; one UTF-16 unit of a text box is at most three bytes of
// UTF-8, so a text of this many units always makes a pattern the engine takes.
//
//     TFind->setMaxLength(plat::data::MaxSearchLength);
namespace plat::data {

inline constexpr int MaxSearchLength = 16000;

} // namespace plat::data

#pragma once
// The program's name and web site, as its windows show them.
inline constexpr char kProgramTitle[] = "Lirenno 1.28";
// Where the web-site button and the about window's link lead.
inline constexpr char kWebSite[] = "https://lirenno.example.org/";

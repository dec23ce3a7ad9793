// Statements the cases run, kept away from the calls, as a base's header would keep them.
#pragma once

namespace cases {

inline constexpr const char* kTitles = "select * from livre where suppr = False";
inline constexpr const char* kSubscribers = "select count(*) from abonne where suppr = False";
inline constexpr const char* kClasses = "select * from classes order by Cycle desc, ordre";
inline constexpr const char* kEmptyTempon = "delete from Tempon1";
inline constexpr const char* kEmptyList = "delete from Tempon2";

}  // namespace cases

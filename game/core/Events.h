#pragma once
// The names of the events the game's components raise and hear on the event bus, defined once. A name
// raised here and heard nowhere (or heard and never raised) is a mistake that EventNamesTest catches,
// unless its allow-list says why.
namespace game::Events {

inline constexpr char AddSheepTextAction[] = "AddSheepTextAction";
inline constexpr char CoinGamePanelTrigger[] = "CoinGamePanelTrigger";
inline constexpr char CreateWeapon[] = "CreateWeapon";
inline constexpr char PassSheep[] = "PassSheep";
inline constexpr char RewandFail[] = "RewandFail";
inline constexpr char RewandSuccess[] = "RewandSuccess";
inline constexpr char RewandX2Success[] = "RewandX2Success";
inline constexpr char ShowFarmDialog[] = "ShowFarmDialog";
inline constexpr char ShowSubCoinTextAction[] = "ShowSubCoinTextAction";
inline constexpr char ShowUnlockEffect[] = "ShowUnlockEffect";
inline constexpr char StartCoinCollectEffect[] = "StartCoinCollectEffect";
inline constexpr char StartGame[] = "StartGame";
inline constexpr char StopGame[] = "StopGame";
inline constexpr char SwampSheep[] = "SwampSheep";
inline constexpr char UpdateTargetTime[] = "UpdateTargetTime";
inline constexpr char UpdateTime[] = "UpdateTime";
inline constexpr char UpdateTimeDailyRewand[] = "UpdateTimeDailyRewand";
inline constexpr char WeaponChange[] = "WeaponChange";
inline constexpr char ZoneCoinUpdate[] = "ZoneCoinUpdate";
inline constexpr char ZoneLevelUpdate[] = "ZoneLevelUpdate";
inline constexpr char ZoneSheepUIReload[] = "ZoneSheepUIReload";

}  // namespace game::Events

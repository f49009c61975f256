# The window sent to the background and brought back, and the settings' link to the publisher's
# other games. The mission popup's ticker and countdown stand still while the game is away (the
# screen does not change in three seconds) and go on when it is back; the log tells both. "More
# Games" opens the developer page, noted by the stand-in xdg-open of record_opened_links.
source "$(dirname "$0")/e2e_lib.sh"

record_opened_links

lobby=lobby_scene/lobby
settings=CanvasGlobal/popups/PopupSetting/window
mission=CanvasGlobal/popups/Popup3DayMission/root/window

first_start
play away <<EOF_SCRIPT
waitfor $lobby/top_bar/settings 10
wait 1
tap $lobby/top_bar/settings
waitfor $settings/other_games 3
wait 0.5
tap $settings/other_games
wait 0.5
key escape
wait 1
tap $lobby/bottom_bar/mission
waitfor $mission/groups/group0 5
wait 2
screenshot 01_mission.png
focus lost
wait 0.1
screenshot 02_away.png
wait 3
screenshot 03_still_away.png
focus gained
wait 3
screenshot 04_back.png
EOF_SCRIPT

check notblank 01_mission.png 02_away.png
check same 02_away.png 03_still_away.png
check differ 03_still_away.png 04_back.png
grep -q "app: in the background, the game is paused" data/debug.log
grep -q "app: back in front, the game goes on" data/debug.log
grep -qx "https://luckyreels.example/developer" opened.txt
echo "background and links played"

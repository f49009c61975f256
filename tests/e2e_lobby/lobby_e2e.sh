# A newcomer's first minutes: the loading screen, the lobby with its first-game tutorial, the locked
# themes refused with their level, the first machine reached from the tutorial with its guide, back to the lobby, a
# locked theme refused by a tap, the settings, and a restart that shows no tutorial again. Every
# screen it passes is saved into the work directory.
source "$(dirname "$0")/../e2e/e2e_lib.sh"

lobby=lobby_scene/lobby
tutorial=$lobby/tutorial_area/TutorialLobbyRdm
toast=CanvasGlobal/toast

play first <<EOF_SCRIPT
wait 0.5
screenshot 01_loading.png
waitfor $lobby/machine_1/state/positive/play 20
wait 0.3
screenshot 02_lobby.png
expect $lobby/machine_2/state/negative/lock/level Lv. 10
expect $lobby/machine_3/state/negative/lock/level Lv. 20
waitfor $tutorial/content/step_0 5
wait 1.2
screenshot 03_tutorial_step0.png
tap 960 540
wait 1
screenshot 04_tutorial_step2.png
tap 960 540
wait 1
tap 960 540
waitfor machine_screen/machine/panel/spin_slot/spin 10
wait 1
screenshot 05_first_machine.png
waitfor TutorialIngame/content/step_0/skip 3
tap TutorialIngame/content/step_0/skip
wait 1
tap machine_screen/machine/top_bar/back
waitfor $lobby/machine_2 10
wait 1
screenshot 06_lobby_again.png
tap $lobby/machine_2
wait 0.7
expect $toast/textMessage Unlock at level 10
screenshot 07_locked_toast.png
wait 2
tap $lobby/machine_1/state/positive/play
waitfor machine_screen/machine/panel/spin_slot/spin 10
wait 1
screenshot 08_machine_from_lobby.png
quit
EOF_SCRIPT

# The tutorial's flag was kept: a tap on the second start lands on the settings button, not on a
# tutorial's touch area.
play second <<EOF_SCRIPT
waitfor $lobby/machine_1 20
wait 2
screenshot 09_restart_lobby.png
tap $lobby/top_bar/settings
waitfor CanvasGlobal/popups/PopupSetting/window/music 3
wait 1
screenshot 10_settings.png
quit
EOF_SCRIPT

check notblank 01_loading.png 02_lobby.png 03_tutorial_step0.png 04_tutorial_step2.png 05_first_machine.png \
  06_lobby_again.png 07_locked_toast.png 08_machine_from_lobby.png 09_restart_lobby.png 10_settings.png
check differ 02_lobby.png 03_tutorial_step0.png
check differ 03_tutorial_step0.png 04_tutorial_step2.png
check differ 02_lobby.png 05_first_machine.png
check differ 06_lobby_again.png 07_locked_toast.png
check differ 09_restart_lobby.png 10_settings.png
echo "lobby played"

# The player skips the first-game tutorial, comes back from the first machine, opens the settings,
# turns the music off, closes the popup with the back key and quits from the lobby; after a restart
# the music is still off and the screens look as they did.
source "$(dirname "$0")/e2e_lib.sh"

lobby=lobby_scene/lobby
popup=CanvasGlobal/popups/PopupSetting/window

play first <<EOF_SCRIPT
wait 0.5
screenshot loading.png
waitfor $lobby/top_bar/settings 10
waitfor $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip 5
tap $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip
waitfor machine_screen/machine/top_bar/back 10
waitfor TutorialIngame/content/step_0/skip 5
tap TutorialIngame/content/step_0/skip
wait 1
wait 1
tap machine_screen/machine/top_bar/back
waitfor $lobby/top_bar/settings 10
wait 1
screenshot lobby.png
tap $lobby/top_bar/settings
waitfor $popup/music/state/positive 3
wait 0.5
screenshot settings_on.png
tap $popup/music
waitfor $popup/music/state/negative 1
wait 0.2
screenshot settings_off.png
key escape
wait 1
screenshot closed.png
key escape
waitfor CanvasGlobal/popups/DialogTwoButton/window/button_right 3
wait 0.5
tap CanvasGlobal/popups/DialogTwoButton/window/button_right
wait 5
EOF_SCRIPT

play second <<EOF_SCRIPT
waitfor $lobby/top_bar/settings 10
tap $lobby/top_bar/settings
waitfor $popup/music/state/negative 3
waitfor $popup/sound/state/positive 1
wait 0.5
screenshot settings_restarted.png
EOF_SCRIPT

check notblank loading.png lobby.png settings_on.png settings_off.png closed.png settings_restarted.png
check differ loading.png lobby.png
check differ lobby.png settings_on.png
check differ settings_on.png settings_off.png
check same lobby.png closed.png
check same settings_off.png settings_restarted.png
echo "settings persisted"

# The phone prize in the real game against the real local reward server: the lobby's phone button
# opens the program, a day's sign-in (a stand-in rewarded ad) pays the pieces it needs, the lucky
# spin lands on a cell and offers what that cell promised (and spins again for an ad), the player
# enters a shipping address
# (the second address line left empty) and sees it again afterwards. The
# address is kept on the device only: the server records nothing and no log or analytics line holds
# it. Every step is saved into the work directory.
#   bash phone_prize_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR REDEEM_DEVSERVER
source "$(dirname "$0")/cash_lib.sh"

# A phone that takes 2 pieces: the first sign-in day pays them.
make_config <<'PY'
currency("iPhone13")["item_configs"][0]["value"] = "2"
pay_straight_away("iPhone13", "iP1", "2")
for event in ["Puzzle1", "Puzzle2", "Puzzle3", "Puzzle4"]:
    pay_straight_away("PayPal", event, "2")
for event in ["PuzzleiP1", "PuzzleiP2", "PuzzleiP3", "PuzzleiP4"]:
    pay_straight_away("iPhone13", event, "3")
PY
start_cash_server

program=$popups/PopupRedeemIphone/root/window
spin=$program/sections/section_lucky_spin
address=$popups/PopupInputAddressIphone/root/window
view=$popups/PopupCongratIphone/root/window

# Script steps: TEXT typed into the address field FIELD.
fill() {
  echo "tap $address/$1"
  echo "type $2"
}

{
  first_machine_visit
  cat <<EOF_SCRIPT
tap $machine/top_bar/back
waitfor $lobby/bottom_bar/iphone 10
wait 1
tap $lobby/bottom_bar/iphone
waitfor $program/sections/section_sign_in/node_sign/positive 5
wait 1
expect $program/progress 0/2
screenshot 01_program.png
tap $program/sections/section_sign_in/node_sign/positive
waitfor $card/button_collect 30
wait 1.6
screenshot 02_pieces_card.png
tap $card/button_collect
wait 2
expect $program/progress 2/2
expect $program/pieces/value 2.0
waitfor $program/redeem/positive 2
screenshot 03_enough_pieces.png
expect $spin/cell0/range 3 pieces
expect $spin/cell4/range \$2
tap $spin/node_spin_ad/negative
waitfor $card/button_collect 15
wait 1.6
screenshot 03b_spin_landed.png
EOF_SCRIPT
  for cell in 0 1 2 3 4 5 6 7; do echo "shotif $spin/cell$cell/selected landed_on_$cell.png"; done
  cat <<EOF_SCRIPT
shotif $card/icon_pp card_pays_cash.png
shotif $card/icon_ip card_pays_pieces.png
tap $card/button_collect
wait 2
screenshot 03c_spin_paid.png
# The day's free spin is used: the next is for an ad; the day's sign-in is done too.
tap $spin/node_spin_ad/positive
waitfor $card/button_collect 30
wait 1.6
tap $card/button_collect
wait 2
tap $program/sections/section_sign_in/node_sign/negative
wait 0.3
expect CanvasGlobal/toast/textMessage You've signed today, comeback tomorrow
wait 1.5
tap $program/redeem/positive
waitfor $address/iadd_name 5
wait 0.8
tap $address/button_save
wait 0.5
expect CanvasGlobal/toast/textMessage You have to fill up to all fields
EOF_SCRIPT
  fill iadd_name "Robin Quill"
  fill iadd_phone "+1 555 0100"
  fill iadd_email "robin@example.com"
  fill iadd_address1 "12 Orchard Lane"
  fill iadd_city "Springfield"
  fill iadd_state "Oregon"
  fill iadd_country "United States"
  fill iadd_postal_code "97477"
  cat <<EOF_SCRIPT
wait 1.6
screenshot 04_address.png
tap $address/button_save
waitfor $program/redeemed/positive 5
wait 1
screenshot 05_redeemed.png
tap $program/redeemed/positive
waitfor $view/iadd_name 5
wait 1
expect $view/iadd_name Robin Quill
expect $view/iadd_address1 12 Orchard Lane
expect $view/iadd_postal_code 97477
screenshot 06_address_view.png
quit
EOF_SCRIPT
} | play_at 2026-12-20T10:00:00 phone_prize

check notblank 01_program.png 02_pieces_card.png 03_enough_pieces.png 04_address.png 05_redeemed.png \
  06_address_view.png
check differ 01_program.png 03_enough_pieces.png
check differ 04_address.png 05_redeemed.png

# One cell lit, and the card offered what that cell promised: cells 0-3 phone pieces, 4-7 cash.
landed=(landed_on_*.png)
[ "${#landed[@]}" = 1 ] && [ -f "${landed[0]}" ] || { echo "the spin lit ${#landed[@]} cells"; exit 1; }
cell=${landed[0]//[!0-9]/}
if [ "$cell" -ge 4 ]; then want=card_pays_cash.png; else want=card_pays_pieces.png; fi
[ -f "$want" ] && [ "$(ls card_pays_*.png | wc -l)" = 1 ] || { echo "cell $cell lit, but the card paid otherwise"; exit 1; }

recorded=$(sqlite3 cashouts.db "SELECT count(*) FROM cashouts")
[ "$recorded" = 0 ] || { echo "the address went to the server"; exit 1; }
for file in data/debug.log data/analytics.jsonl; do
  [ -f "$file" ] || continue
  if grep -q "Orchard Lane\|Robin Quill\|97477" "$file"; then echo "the address is in $file"; exit 1; fi
done
echo "phone prize played"

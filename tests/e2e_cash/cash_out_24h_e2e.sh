# The 24-hour cash-out of the whole PayPal balance in the real game against the real local reward
# server: a gift box pays PayPal cash up to the first PayPal item, the PayPal balance's button opens
# the 24-hour popup, the player enters an account and confirms the whole balance, which the server
# records; the row's own rewarded-ad buttons (the stand-in's ads) walk it through pending and
# processing to successful. Every phase is saved into the work directory.
#   bash cash_out_24h_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR REDEEM_DEVSERVER
source "$(dirname "$0")/cash_lib.sh"

# A first PayPal item of one dollar asking 3 ads to leave pending, and a gift box that pays it.
make_config <<'PY'
currency("PayPal")["item_configs"][0] = {"item_name": "PayPal 24h", "value": "1", "item_conditions": [
    {"name": "show_ad_number", "param": "3", "op": "ge"}]}
pay_straight_away("PayPal", "CountPP", "1")
PY
start_cash_server

pp=$machine/cash_rdm/positive/pp
wait_popup=$popups/PopupRedeem24h/root/window
entry=$popups/PopupInputEmail24h/root/window
confirm=$popups/Popup24hCashOut/root/window
row=$popups/PopupCashOut/root/window/list/content/item_cash_out_24h

# Script steps: COUNT ads watched with the row's button of PANEL (status_pending, status_processing).
watch_on_row() {
  for _ in $(seq "$2"); do
    echo "tap $row/$1/button_watch"
    echo "wait 16"
  done
}

{
  first_machine_visit
  collect_gift_box gift_box_pp
  cat <<EOF_SCRIPT
expect $pp/value \$1.00
tap $pp/button_cash_out
waitfor $wait_popup/account/positive 5
wait 1.2
screenshot 01_redeem_24h.png
tap $wait_popup/account/positive
EOF_SCRIPT
  type_account "$entry" paypal.player@example.com
  cat <<EOF_SCRIPT
screenshot 02_account_24h.png
tap $entry/button_confirm
waitfor $confirm/button_cash_out 5
wait 1.2
expect $confirm/account paypal.player@example.com
screenshot 03_confirm_24h.png
tap $confirm/button_cash_out
waitfor $row/status_pending/button_watch 10
wait 1.5
expect $pp/value \$0.00
expect $row/status_pending/num_ads_text 0 / 3
screenshot 04_pending.png
EOF_SCRIPT
  watch_on_row status_pending 3
  cat <<EOF_SCRIPT
waitfor $row/status_processing/button_watch 5
expect $row/status_processing/num_ads_text 0 / 80
screenshot 05_processing.png
EOF_SCRIPT
  watch_on_row status_processing 80
  cat <<EOF_SCRIPT
waitfor $row/status_congrats 5
wait 1
screenshot 06_successful.png
quit
EOF_SCRIPT
} | play_at 2026-12-20T10:00:00 cash_out_24h

check notblank 01_redeem_24h.png 02_account_24h.png 03_confirm_24h.png 04_pending.png 05_processing.png \
  06_successful.png
check differ 04_pending.png 05_processing.png
check differ 05_processing.png 06_successful.png

# The server recorded the whole balance.
recorded=$(sqlite3 -separator ' ' cashouts.db "SELECT currency, item_name, item_value, account FROM cashouts")
echo "recorded: $recorded"
[ "$recorded" = "PayPal AllAmount 1.0 paypal.player@example.com" ] || { echo "unexpected cash-out records"; exit 1; }
echo "24-hour cash-out played"

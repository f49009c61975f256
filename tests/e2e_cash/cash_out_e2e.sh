# A player cashes out an Amazon gift card in the real game against the real local reward server: the
# machine's gift boxes pay cash up to the first Amazon item, the player enters an account and submits
# the cash-out, which the server records; the stand-in's rewarded ads (the machine's add-wild booster)
# move the order through delivery and pre-order, and the player requests it. A second card is
# submitted and left in delivery. The next day the game starts again: the second card fell back to
# redeemable, the first still shows its congratulation; sixteen days on the congratulation is gone.
# The server's database must hold both cash-outs. Every phase is saved into the work directory.
#   bash cash_out_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR REDEEM_DEVSERVER
source "$(dirname "$0")/cash_lib.sh"

# Two small Amazon items (5 dollars, 3 ads to deliver) and gift boxes that pay straight away, so the
# whole order fits a short run.
make_config <<'PY'
for index, item_name in ((0, "Amazon 5"), (1, "Amazon 5 again")):
    currency("Amazon")["item_configs"][index] = {"item_name": item_name, "value": "5", "item_conditions": [
        {"name": "show_ad_number", "param": "3", "op": "ge"}]}
pay_straight_away("PayPal", "CountPP", "1")
pay_straight_away("Amazon", "CountAM", "5")
PY
start_cash_server

list=$popups/PopupCashOut/root/window
row=$list/list/content/item_cash_out0
row1=$list/list/content/item_cash_out1

# Script steps: ACCOUNT typed into the Amazon account entry and sent (SHOT: a screenshot before).
enter_account() {
  type_account $popups/PopupInputEmail/root/window "$1"
  if [ -n "${2:-}" ]; then echo "screenshot $2"; fi
  echo "tap $popups/PopupInputEmail/root/window/button_go"
}

# One rewarded ad watched on the machine: the add-wild booster, then its popup's collect button.
watch_ads() {
  for _ in $(seq "$1"); do
    echo "tap $machine/top_bar/add_wild"
    echo "waitfor $popups/PopupWinAddWild/root/window/collect 30"
    echo "wait 0.6"
    echo "tap $popups/PopupWinAddWild/root/window/collect"
    echo "wait 0.8"
  done
}

{
  first_machine_visit
  echo "screenshot 01_machine_cash.png"
  collect_gift_box gift_box_pp 5 02_card_paypal.png
  collect_gift_box gift_box_am
  cat <<EOF_SCRIPT
expect $machine/cash_rdm/positive/am/value \$5.00
screenshot 03_amazon_collected.png
tap $machine/cash_rdm/positive/am/button_cash_out
waitfor $row/status_redeem/button_redeem 5
wait 1
screenshot 04_cash_out_redeemable.png
tap $row/status_redeem/button_redeem
EOF_SCRIPT
  enter_account gift.card@example.com 05_account.png
  cat <<EOF_SCRIPT
waitfor $row/status_delivery 10
wait 2
expect $machine/cash_rdm/positive/am/value \$0.00
expect $row/status_delivery/ad_count 0/3
screenshot 06_delivery.png
tap $list/button_close
wait 1
EOF_SCRIPT
  watch_ads 3
  cat <<EOF_SCRIPT
tap $machine/cash_rdm/positive/am/button_cash_out
waitfor $row/status_pre_order/button_request 5
wait 1
screenshot 07_pre_order.png
tap $list/button_close
wait 1
EOF_SCRIPT
  watch_ads 50
  cat <<EOF_SCRIPT
tap $machine/cash_rdm/positive/am/button_cash_out
waitfor $row/status_pre_order/button_request 5
wait 1
tap $row/status_pre_order/button_request
waitfor $popups/PopupOrderRequest/root/window/button_request 5
wait 1.2
expect $popups/PopupOrderRequest/root/window/fill_amount 50 / 50
screenshot 08_order_request.png
tap $popups/PopupOrderRequest/root/window/button_request
waitfor $row/status_congrats 5
wait 1
screenshot 09_congratulation.png
tap $list/button_close
wait 1
EOF_SCRIPT
  collect_gift_box gift_box_am 120
  cat <<EOF_SCRIPT
tap $machine/cash_rdm/positive/am/button_cash_out
waitfor $row1/status_redeem/button_redeem 5
wait 1
tap $row1/status_redeem/button_redeem
EOF_SCRIPT
  enter_account second.card@example.com
  cat <<EOF_SCRIPT
waitfor $row1/status_delivery 10
wait 2
screenshot 10_second_delivery.png
quit
EOF_SCRIPT
} | play_at 2026-12-20T10:00:00 cash_out

# The next day, past the second card's day of delivery.
play_at 2026-12-21T11:00:00 next_day <<EOF_SCRIPT
waitfor $lobby/top_bar/currency_rdm/positive/am 20
wait 1
tap $lobby/top_bar/currency_rdm/positive/am/button_cash_out
waitfor $row1/status_redeem/button_redeem 5
waitfor $row/status_congrats 1
wait 1
screenshot 11_second_fell_back.png
quit
EOF_SCRIPT

# Sixteen days after the order was requested its congratulation has gone; the second card waits.
play_at 2027-01-05T11:00:00 congratulation_gone <<EOF_SCRIPT
waitfor $lobby/top_bar/currency_rdm/positive/am 20
wait 1
tap $lobby/top_bar/currency_rdm/positive/am/button_cash_out
waitfor $row1/status_redeem/button_redeem 5
wait 1
screenshot 12_congratulation_gone.png
quit
EOF_SCRIPT

check notblank 01_machine_cash.png 02_card_paypal.png 03_amazon_collected.png 04_cash_out_redeemable.png \
  05_account.png 06_delivery.png 07_pre_order.png 08_order_request.png 09_congratulation.png \
  10_second_delivery.png 11_second_fell_back.png 12_congratulation_gone.png
check differ 01_machine_cash.png 02_card_paypal.png
check differ 06_delivery.png 07_pre_order.png
check differ 08_order_request.png 09_congratulation.png
check differ 10_second_delivery.png 11_second_fell_back.png
check differ 11_second_fell_back.png 12_congratulation_gone.png

# The server recorded exactly these cash-outs.
recorded=$(sqlite3 -separator ' ' cashouts.db \
  "SELECT currency, item_name, item_value, account FROM cashouts ORDER BY created_at, rowid")
echo "recorded: $recorded"
expected="Amazon Amazon 5 5.0 gift.card@example.com
Amazon Amazon 5 again 5.0 second.card@example.com"
[ "$recorded" = "$expected" ] || { echo "unexpected cash-out records"; exit 1; }
echo "cash-out played"

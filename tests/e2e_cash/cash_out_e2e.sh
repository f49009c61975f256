# A player cashes out an Amazon gift card in the real game against the real local reward server: the
# machine's gift boxes pay cash up to the first Amazon item, the player enters an account and submits
# the cash-out, which the server records; the stand-in's rewarded ads (the machine's add-wild booster)
# move the order through delivery and pre-order, and the player requests it. The server's database
# must then hold the cash-out. Every phase is saved into the work directory.
#   bash cash_out_e2e.sh SLOTS_BINARY PNG_CHECK WORK_DIR REDEEM_DEVSERVER
SOURCE="$(cd "$(dirname "$0")/../.." && pwd)"
source "$SOURCE/tests/e2e/e2e_lib.sh"
SERVER_BIN="$4"

# The game's own reward configuration with a small first Amazon item (5 dollars, 3 ads to deliver)
# and gift boxes that pay straight away, so the whole order fits a short run.
python3 - "$SOURCE/assets/redeem/config.json" reward_config.json <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for currency in doc["data"]["mulit_currency"]:
    name = currency["currency"]
    if name == "Amazon":
        currency["item_configs"][0] = {"item_name": "Amazon 5", "value": "5", "item_conditions": [
            {"name": "show_ad_number", "param": "3", "op": "ge"}]}
    event = {"PayPal": "CountPP", "Amazon": "CountAM"}.get(name)
    if event:
        rules = [r for r in currency["pop_rules"] if r["event"] != event]
        rules.append({"name": "event_with_rate", "pick_condition": "direct", "param": "100", "event": event,
                      "coin_rule_name": "fixed_coin", "coin_num": "5" if name == "Amazon" else "1"})
        currency["pop_rules"] = rules
json.dump(doc, open(sys.argv[2], "w"), indent=1)
PY

"$SERVER_BIN" --port 0 --quiet --db "$WORK/cashouts.db" --config reward_config.json \
  --settings "$SOURCE/assets/settings.json" >server.out 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q "listening on" server.out && break
  sleep 0.1
done
PORT=$(sed -n 's/^listening on 127.0.0.1:\([0-9]*\).*/\1/p' server.out)
[ -n "$PORT" ] || { echo "the reward server did not start"; cat server.out; exit 1; }

export SLOTS_REDEEM_BASE_URL="http://127.0.0.1:$PORT"
export SLOTS_ADS_FILL=always SLOTS_ADS_AUTO_CLOSE=1 SLOTS_ADS_LOAD_SECONDS=0.5

lobby=lobby_scene/lobby
machine=machine_screen/machine
popups=CanvasGlobal/popups
card=$popups/PopupCardReward/root/window
list=$popups/PopupCashOut/root/window
row=$list/list/content/item_cash_out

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
  cat <<EOF_SCRIPT
waitfor $lobby/top_bar/currency_rdm/positive/am 20
waitfor $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip 5
tap $lobby/tutorial_area/TutorialLobbyRdm/content/step_0/skip
waitfor $machine/cash_rdm/positive/am 10
waitfor scene/TutorialIngame/content/step_0/skip 5
tap scene/TutorialIngame/content/step_0/skip
wait 1
screenshot 01_machine_cash.png
waitfor $machine/gift_box_slot/gift_box_pp 5
tap $machine/gift_box_slot/gift_box_pp
waitfor $card/button_collect 5
wait 1.6
screenshot 02_card_paypal.png
tap $card/button_collect
wait 2.5
waitfor $machine/gift_box_slot/gift_box_am 5
tap $machine/gift_box_slot/gift_box_am
waitfor $card/button_collect 5
wait 1.6
tap $card/button_collect
wait 2.5
expect $machine/cash_rdm/positive/am/value \$5.00
screenshot 03_amazon_collected.png
tap $machine/cash_rdm/positive/am/button_cash_out
waitfor $row/status_redeem/button_redeem 5
wait 1
screenshot 04_cash_out_redeemable.png
tap $row/status_redeem/button_redeem
waitfor $popups/PopupInputEmail/root/window/input_email 5
wait 0.8
tap $popups/PopupInputEmail/root/window/input_email
type gift.card@example.com
tap $popups/PopupInputEmail/root/window/input_confirm_email
type gift.card@example.com
wait 0.2
screenshot 05_account.png
tap $popups/PopupInputEmail/root/window/button_go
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
quit
EOF_SCRIPT
} | play cash_out

check notblank 01_machine_cash.png 02_card_paypal.png 03_amazon_collected.png 04_cash_out_redeemable.png \
  05_account.png 06_delivery.png 07_pre_order.png 08_order_request.png 09_congratulation.png
check differ 01_machine_cash.png 02_card_paypal.png
check differ 06_delivery.png 07_pre_order.png
check differ 08_order_request.png 09_congratulation.png

# The server recorded exactly this cash-out.
recorded=$(sqlite3 -separator ' ' cashouts.db "SELECT currency, item_name, item_value, account FROM cashouts")
echo "recorded: $recorded"
[ "$recorded" = "Amazon Amazon 5 5.0 gift.card@example.com" ] || { echo "unexpected cash-out records"; exit 1; }
echo "cash-out played"

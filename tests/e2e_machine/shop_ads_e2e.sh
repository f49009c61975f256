# The coin shop opened from the machine's top bar: its free coins come through a rewarded ad of the
# desktop stand-in. With ads that always fill, nothing is paid while the ad plays and the coins
# arrive once it was watched to its end; with ads that never fill, the player is told so and
# nothing is paid. The balance is read from the machine's coin counter. The stand-in's rewarded ad
# plays 15 s and may be closed after 5 s; it is closed after its end.
source "$(dirname "$0")/../e2e/e2e_lib.sh"

lobby=lobby_scene/lobby
screen=machine_screen/machine
coins=$screen/top_bar/coins/value
offer=CanvasGlobal/popups/PopupShopCoin/window/items/free_offer/buy

# shop BALANCE: opens the first machine with BALANCE on its counter, then the shop's free offer.
shop() {
  cat <<EOS
waitfor $lobby/machine_1 20
wait 1
tap $lobby/machine_1
waitfor $screen/top_bar/shop 10
wait 4
expect $coins $1
tap $screen/top_bar/shop
waitfor $offer 5
wait 1
screenshot ${2}_shop.png
tap $offer
EOS
}

first_start

{
  shop 1,000,000 filled
  cat <<EOS
waitfor overlay/ad_overlay/countdown 10
wait 3
screenshot filled_ad.png
expect $coins 1,000,000
waitfor overlay/ad_overlay/close 30
wait 1
expect $coins 1,000,000
wait 10
tap overlay/ad_overlay/close
wait 6
screenshot filled_paid.png
expect $coins 1,050,000
EOS
} >filled.script
echo "--- ads always fill"
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --ads-fill always --script filled.script

{
  shop 1,050,000 empty
  cat <<EOS
waitfor CanvasGlobal/toast 5
expect CanvasGlobal/toast/textMessage "No more ads are available, please try again later!"
screenshot empty_toast.png
wait 20
expect $coins 1,050,000
EOS
} >empty.script
echo "--- ads never fill"
"$SLOTS" --headless --virtual-time --seed 7 --data-dir "$WORK/data" --ads-fill never --script empty.script

check notblank filled_shop.png filled_ad.png filled_paid.png empty_shop.png empty_toast.png
check differ filled_shop.png filled_ad.png
check differ filled_ad.png filled_paid.png
echo "free coins paid only for a watched ad"

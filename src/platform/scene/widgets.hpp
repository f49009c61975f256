#pragma once

// Every widget of the scene tree, for code that builds screens by hand.
#include "platform/scene/button.hpp"
#include "platform/scene/clip_player.hpp"
#include "platform/scene/image.hpp"
#include "platform/scene/input_field.hpp"
#include "platform/scene/item_node.hpp"
#include "platform/scene/item_node3.hpp"
#include "platform/scene/item_text.hpp"
#include "platform/scene/node.hpp"
#include "platform/scene/panel.hpp"
#include "platform/scene/particle_burst.hpp"
#include "platform/scene/progress_bar.hpp"
#include "platform/scene/scroll_list.hpp"
#include "platform/scene/slider.hpp"
#include "platform/scene/text.hpp"
#include "platform/scene/toggle.hpp"

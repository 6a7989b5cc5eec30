// The xboard protocol, version 2.
#pragma once

void xboard_loop();

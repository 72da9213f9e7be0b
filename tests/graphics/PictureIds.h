/*
 * Numbers the resources that the image tests ask for by id.
 */
#pragma once

#define IDB_FLAG 1
#define IDB_NOT_A_PICTURE 2
#define IDB_MISSING 3
#define IDR_FLAG_ANIMATION 4

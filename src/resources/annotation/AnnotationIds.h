// The pictures that the client draws beside an annotation, 16 by 16: the three looks of a shortcut, a sound and an
// attachment at its bottom left corner, and the lock and cloner marks on its corner button.
#pragma once

#define IDB_ANNOTATION_WEB_LINK 750
#define IDB_ANNOTATION_FILE_LINK 751
#define IDB_ANNOTATION_PAGE_LINK 752
#define IDB_ANNOTATION_SOUND 753
#define IDB_ANNOTATION_ATTACHMENT 754
#define IDB_ANNOTATION_CLONER 755
#define IDB_ANNOTATION_LOCK 756

/* A stand-in for the X client library's monitor list, so that a test desktop can have two monitors.
 *
 * Xvfb places every screen at the origin, and Debian's 32-bit Wine has no i386 Xinerama or RandR library to install.
 * So scripts/desktop runs one wide screen and puts this library first on LD_LIBRARY_PATH, built for i386 (Wine's
 * display driver opens it by name) and for amd64 (the window manager links it), so both see the same monitors. It
 * reports the heads that CORVANE_MONITORS lists, "WIDTHxHEIGHT+LEFT+TOP" separated by commas, in X screen
 * coordinates, the primary first; without the variable it reports none, as a server without the extension would.
 *
 * Only what Wine and the window manager call is here, from the functions' documented signatures. It is linked
 * straight against the C library, without the X development packages or a 32-bit tool chain. */

typedef struct _XDisplay Display;
typedef int Bool;

typedef struct
{
    int screen_number;
    short x_org;
    short y_org;
    short width;
    short height;
} XineramaScreenInfo;

extern char* getenv(const char* name);
extern void* malloc(__SIZE_TYPE__ size);

enum
{
    kMaximumHeads = 16
};

/* Reads a decimal number and the character after it, which must be the one expected (0: the end of the list or a
 * comma). Returns the text after that character, or a null pointer. */
static const char* ReadNumber(const char* text, short* number, char expected)
{
    int value = 0;
    if (*text < '0' || *text > '9')
        return 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if ((value = value * 10 + (*text - '0')) > 32767)
            return 0;
    *number = (short)value;
    if (expected ? *text != expected : *text != ',' && *text != '\0')
        return 0;
    return *text ? text + 1 : text;
}

/* The heads of CORVANE_MONITORS, at most kMaximumHeads; a list that does not parse gives none. */
static int ReadHeads(XineramaScreenInfo* heads)
{
    const char* text = getenv("CORVANE_MONITORS");
    int count = 0;
    for (; text && *text && count < kMaximumHeads; ++count)
    {
        XineramaScreenInfo* head = &heads[count];
        head->screen_number = count;
        if (!(text = ReadNumber(text, &head->width, 'x')) || !(text = ReadNumber(text, &head->height, '+')) ||
            !(text = ReadNumber(text, &head->x_org, '+')) || !(text = ReadNumber(text, &head->y_org, 0)))
            return 0;
    }
    return count;
}

Bool XineramaQueryExtension(Display* display, int* eventBase, int* errorBase)
{
    XineramaScreenInfo heads[kMaximumHeads];
    (void)display;
    *eventBase = 0;
    *errorBase = 0;
    return ReadHeads(heads) > 0;
}

Bool XineramaIsActive(Display* display)
{
    int eventBase, errorBase;
    return XineramaQueryExtension(display, &eventBase, &errorBase);
}

/* The caller frees the list with XFree, which is the C library's free. */
XineramaScreenInfo* XineramaQueryScreens(Display* display, int* number)
{
    XineramaScreenInfo heads[kMaximumHeads];
    XineramaScreenInfo* list;
    int index;
    (void)display;
    *number = ReadHeads(heads);
    if (*number == 0 || !(list = malloc(sizeof heads[0] * (unsigned)*number)))
    {
        *number = 0;
        return 0;
    }
    for (index = 0; index < *number; ++index)
        list[index] = heads[index];
    return list;
}

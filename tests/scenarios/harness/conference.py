"""What the conference window shows: the participant rows and the chat."""
from .client import conference_window
from .waiting import wait_until

CHAT_ROW_BUTTON = 2117
# A tab control's messages. Choosing the tab with the focus tells the control's parent, as a click does.
TCM_GETITEMCOUNT, TCM_GETCURSEL, TCM_SETCURFOCUS = 0x1304, 0x130B, 0x1330


def _participant_list(pc):
    window = conference_window(pc)
    lists = [child for child in window.children if child.visible and child.find(id=CHAT_ROW_BUTTON)
             and not child.find(cls="SysTabControl32")] if window else []
    return lists[0] if lists else None


def row_chat_buttons(pc):
    """The chat buttons of the participant rows, from the top down: each row has one."""
    found = _participant_list(pc)
    return sorted(found.find_all(id=CHAT_ROW_BUTTON), key=lambda button: button.rect.top) if found else []


def rows(pc):
    """How many participant rows the conference window shows."""
    return len(row_chat_buttons(pc))


def chat(pc):
    """The chat window of the conference window: the one that holds the conversation tabs."""
    window = conference_window(pc)
    return next((child for child in window.children if child.visible and child.found(cls="SysTabControl32")),
                None) if window else None


def pages(pc):
    """The text of each conversation, "All Users" first. The client lays out only the page that shows, so each tab is
    chosen in turn, as a click would choose it, and then the one that was chosen before."""
    found = chat(pc)
    if not found:
        return []
    tabs = found.find(cls="SysTabControl32")
    count, chosen = tabs.send(TCM_GETITEMCOUNT), tabs.send(TCM_GETCURSEL)
    texts = []
    for index in range(count):
        # Choosing the tab that is chosen already does nothing.
        tabs.send(TCM_SETCURFOCUS, index)
        texts.append("".join(page.text() for page in chat(pc).walk() if page.cls == "RichEdit20W"))
    tabs.send(TCM_SETCURFOCUS, chosen)
    return texts


def say(pc, text):
    found = wait_until(lambda: chat(pc), "the chat window")
    edit = found.found(cls="Edit")
    edit.click()
    edit.set_text(text)
    pc.press_keys("Return")


def open_private_chat(pc, row):
    """Opens a conversation with the participant of a row, counted from the top, from the row's chat button."""
    row_chat_buttons(pc)[row].click()
    pc.press_keys("Down", "Return")

"""What the scenarios are written with: real programs on desktops of their own, driven through their windows."""

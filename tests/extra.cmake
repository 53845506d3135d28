# Test programs of the kits, the game and the app; developers append their lines.

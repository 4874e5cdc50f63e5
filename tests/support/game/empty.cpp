// Keeps the support library non-empty until the game fixture lands.

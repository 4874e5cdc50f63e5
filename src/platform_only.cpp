// Stands in for the game library until its first source lands.

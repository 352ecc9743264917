// How many accounts one device keeps signed in; the core refuses a sixth as well.
export const MAX_ACCOUNTS = 5;

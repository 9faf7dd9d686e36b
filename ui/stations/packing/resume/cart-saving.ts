// Every draw of the cart view saves the cart's job, for the whole run of the station (the cart
// job itself lives as long).
import { onCartJobDrawn } from "../carts/index.js";
import { saveSession } from "./session-store.js";

onCartJobDrawn((job) => saveSession({ readOnly: false, view: "cart", cartContext: job.cartContext, cart: job.cart, cartEntries: job.entries, open: null }));

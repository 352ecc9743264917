// What a look at the window would check, read from the page: which theme's colours are drawn,
// and whether anything sticks out past the window's edges.

// The light and dark page background and text of the palette, as computed styles give them.
export const PALETTE = {
  light: { background: 'rgb(255, 250, 244)', text: 'rgb(0, 2, 25)' },
  dark: { background: 'rgb(0, 2, 25)', text: 'rgb(255, 255, 255)' },
};

// Waits until the document is marked with the theme and two frames have been drawn with it.
export async function waitForTheme(driver, theme) {
  await driver.wait(
    async () => (await driver.executeScript('return document.documentElement.dataset.theme')) === theme,
    10000,
    `the ${theme} theme was not applied`,
  );
  await driver.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     requestAnimationFrame(() => requestAnimationFrame(() => done()));`,
  );
}

// The page's background and text colours, and the relative luminance (0 black … 1 white) of the
// first opaque background behind the middle of `selector`'s element.
export async function pageColours(driver, selector) {
  return driver.executeScript(
    `const channel = (value) => {
       const c = value / 255;
       return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
     };
     const luminance = ([r, g, b]) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
     const rgba = (text) => (text.match(/[\\d.]+/g) ?? []).map(Number);
     const box = document.querySelector(arguments[0]).getBoundingClientRect();
     let element = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
     while (element && (rgba(getComputedStyle(element).backgroundColor)[3] ?? 1) < 1) element = element.parentElement;
     const body = getComputedStyle(document.body);
     return {
       background: body.backgroundColor,
       text: body.color,
       behind: luminance(rgba(getComputedStyle(element ?? document.body).backgroundColor)),
     };`,
    selector,
  );
}

// Each visible element that reaches past the window's left or right edge without an ancestor that
// clips it inside the window, and each box that scrolls sideways, as "tag.class"; and whether the
// page itself scrolls sideways.
export async function horizontalOverflow(driver) {
  return driver.executeScript(
    `const width = document.documentElement.clientWidth;
     const outside = (box) => box.left < -1 || box.right > width + 1;
     const clipped = (element) => {
       for (let parent = element.parentElement; parent && parent !== document.body; parent = parent.parentElement) {
         if (getComputedStyle(parent).overflowX !== 'visible' && !outside(parent.getBoundingClientRect())) return true;
       }
       return false;
     };
     const scrollsSideways = (element) =>
       ['auto', 'scroll'].includes(getComputedStyle(element).overflowX) && element.scrollWidth > element.clientWidth + 1;
     const sticking = [...document.body.querySelectorAll('*')].filter((element) => {
       const box = element.getBoundingClientRect();
       return box.width > 0 && box.height > 0 && ((outside(box) && !clipped(element)) || scrollsSideways(element));
     });
     return {
       scrollsSideways: document.documentElement.scrollWidth > width,
       elements: sticking.map((element) => element.tagName.toLowerCase() + '.' + [...element.classList].join('.')),
     };`,
  );
}

// Signing in on the real program's login card, for desktop tests and benchmarks (no test runner needed).
import type { DesktopSession } from "./webdriver.js";

/** Page script: the element's text when it is shown (not inside anything hidden), else false. */
export const visibleText = (selector: string) =>
  `const el = document.querySelector(${JSON.stringify(selector)}); return !!el && !el.closest('[hidden]') && el.textContent;`;

/** Signs in on the login card and picks the station's warehouse; resolves once the shell shows. */
export async function signInOnCard(
  desktop: DesktopSession,
  { email = "packer@demo.quarlon.de", password = "demo1234", warehouse = "Hauptlager Hamburg" } = {},
): Promise<void> {
  await desktop.waitUntil("the login card", visibleText("#login input[name='email']"));
  await desktop.run(
    `const [email, password] = args;
    const set = (name, value) => {
      const input = document.querySelector("#login input[name='" + name + "']");
      input.value = value;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    };
    set('email', email);
    set('password', password);
    [...document.querySelectorAll('#login button')].find((b) => b.textContent === 'Anmelden').click();
    return true;`,
    email,
    password,
  );
  await desktop.waitUntil("the warehouse choice", visibleText("#login [data-stage='warehouse']"));
  await desktop.run(
    `const [warehouse] = args;
    [...document.querySelectorAll("#login [data-stage='warehouse'] .choice-row")]
      .find((row) => row.textContent.includes(warehouse)).click();
    return true;`,
    warehouse,
  );
  await desktop.waitUntil("the shell", visibleText(".tenant-badge"));
}

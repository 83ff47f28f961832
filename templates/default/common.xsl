<?xml version="1.0" encoding="utf-8"?>
<!-- Shared by every page: the page frame, item lookups and links, and the parts that several pages show.
     The including page defines the variable "ext" (the page extension); the builder passes selfID and
     selfHasSource. Items are looked up with id(): the builder registers the ids of the items of /Items
     (not those of the short items inside InheritedBy, which repeat them), so a look-up costs the same in
     any project. Output lines stay short: one list entry or table row per line. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:output method="html" encoding="utf-8" doctype-system="about:legacy-compat" indent="no"/>

  <xsl:param name="selfID" select="''"/>
  <xsl:param name="selfHasSource" select="'0'"/>


  <xsl:variable name="general" select="/Items/General"/>
  <xsl:variable name="dot" select="concat('.', $ext)"/>
  <xsl:variable name="project">
    <xsl:choose>
      <xsl:when test="$general/ProjectName != ''"><xsl:value-of select="$general/ProjectName"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$general/DirectSourceName"/></xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="withSource" select="$general/IncludeSourceCode = '1'"/>
  <xsl:variable name="nl" select="'&#10;'"/>

  <!-- The frame of every page: skip link, header with the project and the fixed pages, main, footer. -->
  <xsl:template name="page">
    <xsl:param name="title"/>
    <xsl:param name="current" select="''"/>
    <xsl:param name="body"/>
    <html lang="en">
      <xsl:value-of select="$nl"/>
      <head>
        <xsl:value-of select="$nl"/>
        <meta name="viewport" content="width=device-width, initial-scale=1"/>
        <xsl:value-of select="$nl"/>
        <meta name="generator" content="{$general/AppName} {$general/AppVersion}"/>
        <xsl:value-of select="$nl"/>
        <title><xsl:value-of select="concat($title, ' - ', $project)"/></title>
        <xsl:value-of select="$nl"/>
        <link rel="stylesheet" href="site.css"/>
        <xsl:value-of select="$nl"/>
      </head>
      <xsl:value-of select="$nl"/>
      <body>
        <xsl:value-of select="$nl"/>
        <a class="skip" href="#main">Skip to content</a>
        <xsl:value-of select="$nl"/>
        <header class="site-header">
          <xsl:value-of select="$nl"/>
          <a class="project" href="Home{$dot}"><xsl:value-of select="$project"/></a>
          <xsl:value-of select="$nl"/>
          <nav aria-label="Site">
            <ul>
              <xsl:value-of select="$nl"/>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'Home'"/><xsl:with-param name="text" select="'Home'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'Contents'"/><xsl:with-param name="text" select="'Contents'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'Index'"/><xsl:with-param name="text" select="'Index'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'Overview'"/><xsl:with-param name="text" select="'Overview'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'ModuleIndex'"/><xsl:with-param name="text" select="'Modules'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'ClassIndex'"/><xsl:with-param name="text" select="'Classes'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'SubprogIndex'"/><xsl:with-param name="text" select="'Routines'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'IdentifierIndex'"/><xsl:with-param name="text" select="'Identifiers'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
              <xsl:call-template name="nav-entry"><xsl:with-param name="page" select="'Settings'"/><xsl:with-param name="text" select="'Settings'"/><xsl:with-param name="current" select="$current"/></xsl:call-template>
            </ul>
          </nav>
          <xsl:value-of select="$nl"/>
        </header>
        <xsl:value-of select="$nl"/>
        <main id="main">
          <xsl:value-of select="$nl"/>
          <xsl:copy-of select="$body"/>
          <xsl:value-of select="$nl"/>
        </main>
        <xsl:value-of select="$nl"/>
        <footer class="site-footer">
          <xsl:text>Made by </xsl:text>
          <xsl:value-of select="concat($general/AppName, ' ', $general/AppVersion)"/>
          <xsl:if test="$general/DateTime != ''">
            <xsl:value-of select="concat(' on ', $general/DateTime)"/>
          </xsl:if>
        </footer>
        <xsl:value-of select="$nl"/>
      </body>
      <xsl:value-of select="$nl"/>
    </html>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <xsl:template name="nav-entry">
    <xsl:param name="page"/>
    <xsl:param name="text"/>
    <xsl:param name="current"/>
    <li>
      <a href="{$page}{$dot}">
        <xsl:if test="$page = $current"><xsl:attribute name="aria-current">page</xsl:attribute></xsl:if>
        <xsl:value-of select="$text"/>
      </a>
    </li>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <!-- The kind of an item as a reader sees it (operators have an empty kind). -->
  <xsl:template name="kind-text">
    <xsl:param name="item" select="."/>
    <xsl:choose>
      <xsl:when test="$item/@kind = ''">Operator</xsl:when>
      <xsl:otherwise><xsl:value-of select="$item/@kind"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Owner.Name for members, Name otherwise; the routine of a procedural type (it has no name) is named
       after its type. -->
  <xsl:template name="full-name">
    <xsl:param name="item" select="."/>
    <xsl:variable name="owner" select="id($item/OwnerTypeID)"/>
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="not($item/Name) and id($item/TypeID)/Name"><xsl:value-of select="concat(id($item/TypeID)/Name, ' (routine type)')"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$item/Name"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$owner"><xsl:value-of select="concat($owner/Name, '.', $name)"/></xsl:when>
      <xsl:when test="$item/OwnerTypeName != ''"><xsl:value-of select="concat($item/OwnerTypeName, '.', $name)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$name"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A link to an item's page when it has one, else its name. "text" overrides the shown name. -->
  <xsl:template name="link">
    <xsl:param name="item" select="."/>
    <xsl:param name="text" select="$item/Name"/>
    <!-- Anonymous routines have no name: the link still needs a text. The routine of a procedural type is
         named after its type. -->
    <xsl:variable name="shown">
      <xsl:choose>
        <xsl:when test="(normalize-space($text) = '' or substring($text, string-length($text)) = '.') and id($item/TypeID)/Name">
          <xsl:call-template name="full-name"><xsl:with-param name="item" select="$item"/></xsl:call-template>
        </xsl:when>
        <xsl:when test="normalize-space($text) = '' or substring($text, string-length($text)) = '.'"><xsl:value-of select="$text"/>(no name)</xsl:when>
        <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$item/@link = '1'">
        <xsl:variable name="title"><xsl:call-template name="full-name"><xsl:with-param name="item" select="$item"/></xsl:call-template></xsl:variable>
        <a href="{$item/@id}{$dot}" title="{$title}{substring($shown, 1, number($title = '') * string-length($shown))}"><xsl:value-of select="$shown"/></a>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$shown"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A link to the item with the given id, or the fallback name when it has no item. -->
  <xsl:template name="link-id">
    <xsl:param name="id"/>
    <xsl:param name="name" select="''"/>
    <xsl:param name="full" select="false()"/>
    <xsl:variable name="item" select="id($id)"/>
    <xsl:choose>
      <xsl:when test="$item and $full">
        <xsl:call-template name="link">
          <xsl:with-param name="item" select="$item"/>
          <xsl:with-param name="text"><xsl:call-template name="full-name"><xsl:with-param name="item" select="$item"/></xsl:call-template></xsl:with-param>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$item"><xsl:call-template name="link"><xsl:with-param name="item" select="$item"/></xsl:call-template></xsl:when>
      <xsl:otherwise><xsl:value-of select="$name"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "Name (kind, in Module)" as one list entry line. -->
  <xsl:template name="entry">
    <xsl:param name="item" select="."/>
    <xsl:param name="withModule" select="true()"/>
    <li>
      <xsl:call-template name="link">
        <xsl:with-param name="item" select="$item"/>
        <xsl:with-param name="text"><xsl:call-template name="full-name"><xsl:with-param name="item" select="$item"/></xsl:call-template></xsl:with-param>
      </xsl:call-template>
      <xsl:text> </xsl:text>
      <span class="where">
        <xsl:call-template name="kind-text"><xsl:with-param name="item" select="$item"/></xsl:call-template>
        <xsl:if test="$withModule and $item/@kind != 'Module'">
          <xsl:variable name="module" select="id($item/@modid)"/>
          <xsl:if test="$module"><xsl:value-of select="concat(', ', $module/Name)"/></xsl:if>
        </xsl:if>
      </span>
    </li>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <!-- A list of items, one per line; nothing when there are none. -->
  <xsl:template name="entry-list">
    <xsl:param name="items"/>
    <xsl:param name="heading" select="''"/>
    <xsl:param name="class" select="'plain'"/>
    <xsl:param name="withModule" select="true()"/>
    <xsl:if test="$items">
      <xsl:if test="$heading != ''"><h2><xsl:value-of select="$heading"/></h2><xsl:value-of select="$nl"/></xsl:if>
      <ul class="{$class}">
        <xsl:value-of select="$nl"/>
        <xsl:for-each select="$items">
          <xsl:sort select="translate(Name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
          <xsl:call-template name="entry"><xsl:with-param name="withModule" select="$withModule"/></xsl:call-template>
        </xsl:for-each>
      </ul>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <!-- Item references (<Item id=".."/>) as a list of links, one per line. -->
  <xsl:template name="ref-list">
    <xsl:param name="refs"/>
    <xsl:param name="heading"/>
    <xsl:param name="empty" select="''"/>
    <xsl:if test="$refs or $empty != ''">
      <h2><xsl:value-of select="$heading"/></h2>
      <xsl:value-of select="$nl"/>
      <xsl:choose>
        <xsl:when test="$refs">
          <ul class="plain">
            <xsl:value-of select="$nl"/>
            <xsl:for-each select="$refs">
              <xsl:variable name="item" select="id(@id)"/>
              <xsl:if test="$item"><xsl:call-template name="entry"><xsl:with-param name="item" select="$item"/></xsl:call-template></xsl:if>
            </xsl:for-each>
          </ul>
        </xsl:when>
        <xsl:otherwise><p class="muted"><xsl:value-of select="$empty"/></p></xsl:otherwise>
      </xsl:choose>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <!-- The facts every element page starts with. -->
  <xsl:template name="facts">
    <xsl:param name="item" select="."/>
    <xsl:variable name="module" select="id($item/@modid)"/>
    <dl class="facts">
      <xsl:value-of select="$nl"/>
      <xsl:if test="$module and $item/@kind != 'Module'">
        <dt>Module</dt><dd><xsl:call-template name="link"><xsl:with-param name="item" select="$module"/></xsl:call-template></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/OwnerTypeID or $item/OwnerTypeName">
        <dt>
          <xsl:choose>
            <xsl:when test="$item/ClaScope">Member of</xsl:when>
            <xsl:otherwise>Owner</xsl:otherwise>
          </xsl:choose>
        </dt>
        <dd><xsl:call-template name="link-id"><xsl:with-param name="id" select="$item/OwnerTypeID"/><xsl:with-param name="name" select="$item/OwnerTypeName"/></xsl:call-template></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/InheritsID or $item/InheritsName">
        <dt>Ancestor</dt>
        <dd><xsl:call-template name="link-id"><xsl:with-param name="id" select="$item/InheritsID"/><xsl:with-param name="name" select="$item/InheritsName"/></xsl:call-template></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/TypeID or ($item/TypeName != '' and $item/TypeName != $item/@kind)">
        <dt>Type</dt>
        <dd><xsl:call-template name="link-id"><xsl:with-param name="id" select="$item/TypeID"/><xsl:with-param name="name" select="$item/TypeName"/></xsl:call-template></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/ClaScope">
        <dt>Visibility</dt><dd><xsl:value-of select="$item/ClaScope"/></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/Scope">
        <dt>Scope</dt><dd><xsl:value-of select="$item/Scope"/></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/SubProgOwnerID">
        <dt>Declared in</dt>
        <dd><xsl:call-template name="link-id"><xsl:with-param name="id" select="$item/SubProgOwnerID"/><xsl:with-param name="full" select="true()"/></xsl:call-template></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/Directives/Item">
        <dt>Directives</dt>
        <dd>
          <xsl:for-each select="$item/Directives/Item">
            <xsl:if test="position() > 1">, </xsl:if>
            <xsl:value-of select="."/>
          </xsl:for-each>
        </dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/IsFormClass = '1'">
        <dt>Form</dt><dd>Yes</dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/OwnerFormID">
        <dt>Form</dt>
        <dd><xsl:call-template name="link-id"><xsl:with-param name="id" select="$item/OwnerFormID"/><xsl:with-param name="name" select="$item/OwnerFormName"/></xsl:call-template></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/ParentControlID">
        <dt>Parent control</dt>
        <dd><xsl:call-template name="link-id"><xsl:with-param name="id" select="$item/ParentControlID"/><xsl:with-param name="name" select="$item/ParentControlName"/></xsl:call-template></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:if test="$item/Overrides/Item">
        <dt>Overrides</dt>
        <dd><xsl:call-template name="link-id"><xsl:with-param name="id" select="$item/Overrides/Item/@id"/><xsl:with-param name="full" select="true()"/></xsl:call-template></dd>
        <xsl:value-of select="$nl"/>
      </xsl:if>
    </dl>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <!-- Comments: the plain text, or the documentation elements of the XML mode: summary and remarks as
       text, then parameters, type parameters, result, exceptions and any other element in the order
       written, each under its label. Nested markup reads as text; names in it (c, see, paramref) as code. -->
  <xsl:template name="comments">
    <xsl:param name="item" select="."/>
    <xsl:for-each select="$item/Info">
      <xsl:choose>
        <xsl:when test="Comments">
          <div class="comment"><xsl:value-of select="Comments"/></div>
          <xsl:value-of select="$nl"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="summary | remarks">
            <div class="doc"><xsl:apply-templates mode="doc"/></div>
            <xsl:value-of select="$nl"/>
          </xsl:for-each>
          <xsl:variable name="tagged" select="*[not(self::summary or self::remarks)]"/>
          <xsl:if test="$tagged">
            <dl class="facts doc">
              <xsl:value-of select="$nl"/>
              <xsl:for-each select="$tagged">
                <dt><xsl:call-template name="doc-label"/></dt>
                <dd><xsl:apply-templates mode="doc"/></dd>
                <xsl:value-of select="$nl"/>
              </xsl:for-each>
            </dl>
            <xsl:value-of select="$nl"/>
          </xsl:if>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>

  <!-- The label of a documentation element other than summary and remarks. -->
  <xsl:template name="doc-label">
    <xsl:choose>
      <xsl:when test="self::param">Parameter <code><xsl:value-of select="@name"/></code></xsl:when>
      <xsl:when test="self::typeparam">Type parameter <code><xsl:value-of select="@name"/></code></xsl:when>
      <xsl:when test="self::returns">Returns</xsl:when>
      <xsl:when test="self::value">Value</xsl:when>
      <xsl:when test="self::exception">Raises <code><xsl:value-of select="@cref"/></code></xsl:when>
      <xsl:when test="self::seealso">See also <code><xsl:value-of select="@cref"/></code></xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="concat(translate(substring(local-name(), 1, 1), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'), substring(local-name(), 2))"/>
        <xsl:if test="@name | @cref"><xsl:text> </xsl:text><code><xsl:value-of select="@name | @cref"/></code></xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Markup inside documentation elements. -->
  <xsl:template match="c | code" mode="doc"><code><xsl:value-of select="."/></code></xsl:template>
  <xsl:template match="paramref | typeparamref" mode="doc"><code><xsl:value-of select="@name"/></code></xsl:template>
  <xsl:template match="see" mode="doc">
    <code>
      <xsl:choose>
        <xsl:when test="normalize-space(.) != ''"><xsl:value-of select="."/></xsl:when>
        <xsl:otherwise><xsl:value-of select="@cref | @langword | @href"/></xsl:otherwise>
      </xsl:choose>
    </code>
  </xsl:template>
  <xsl:template match="para" mode="doc"><span class="para"><xsl:apply-templates mode="doc"/></span></xsl:template>
  <xsl:template match="*" mode="doc"><xsl:apply-templates mode="doc"/></xsl:template>

  <!-- The places that refer to an item: module, line (linked into the module's listing) and the
       declaration that holds the place. -->
  <xsl:template name="ref-by">
    <xsl:param name="item" select="."/>
    <xsl:if test="$item/RefBy/Loc">
      <h2>Referenced by</h2>
      <xsl:value-of select="$nl"/>
      <ul class="plain">
        <xsl:value-of select="$nl"/>
        <xsl:for-each select="$item/RefBy/Loc">
          <xsl:variable name="module" select="id(@modid)"/>
          <li>
            <xsl:choose>
              <xsl:when test="$module/@link = '1' and $withSource">
                <a href="{$module/@id}{$dot}#L{@line}"><xsl:value-of select="concat($module/Name, ', line ', @line)"/></a>
              </xsl:when>
              <xsl:when test="$module">
                <xsl:call-template name="link"><xsl:with-param name="item" select="$module"/></xsl:call-template>
                <xsl:value-of select="concat(', line ', @line)"/>
              </xsl:when>
              <xsl:otherwise><xsl:value-of select="concat('line ', @line)"/></xsl:otherwise>
            </xsl:choose>
            <xsl:if test="Item">
              <xsl:text> in </xsl:text>
              <xsl:call-template name="link-id"><xsl:with-param name="id" select="Item/@id"/><xsl:with-param name="full" select="true()"/></xsl:call-template>
            </xsl:if>
          </li>
          <xsl:value-of select="$nl"/>
        </xsl:for-each>
      </ul>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <!-- To-do items of the to-do file or of a module. -->
  <xsl:template name="todos">
    <xsl:param name="todos"/>
    <xsl:param name="heading" select="'To do'"/>
    <xsl:if test="$todos">
      <h2><xsl:value-of select="$heading"/></h2>
      <xsl:value-of select="$nl"/>
      <div class="table-wrap">
        <table>
          <xsl:value-of select="$nl"/>
          <thead><tr><th scope="col">Item</th><th scope="col">Priority</th><th scope="col">Owner</th><th scope="col">Category</th><xsl:if test="$todos/@line"><th scope="col">Line</th></xsl:if></tr></thead>
          <xsl:value-of select="$nl"/>
          <tbody>
            <xsl:value-of select="$nl"/>
            <xsl:for-each select="$todos">
              <tr>
                <td>
                  <xsl:choose>
                    <xsl:when test="@done = '1'"><span class="todo-done"><xsl:value-of select="Text"/></span> (done)</xsl:when>
                    <xsl:otherwise><xsl:value-of select="Text"/></xsl:otherwise>
                  </xsl:choose>
                </td>
                <td class="num"><xsl:value-of select="Priority"/></td>
                <td><xsl:value-of select="Owner"/></td>
                <td><xsl:value-of select="Category"/></td>
                <xsl:if test="@line">
                  <td class="num">
                    <xsl:choose>
                      <xsl:when test="$selfHasSource = '1' and @modid = $selfID"><a href="#L{@line}"><xsl:value-of select="@line"/></a></xsl:when>
                      <xsl:otherwise><xsl:value-of select="@line"/></xsl:otherwise>
                    </xsl:choose>
                  </td>
                </xsl:if>
              </tr>
              <xsl:value-of select="$nl"/>
            </xsl:for-each>
          </tbody>
        </table>
      </div>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <!-- An alphabetical index of items: a bar of initial letters, then one section per letter. -->
  <xsl:template name="az-index">
    <xsl:param name="items"/>
    <xsl:choose>
      <xsl:when test="not($items)"><p class="muted">None.</p></xsl:when>
      <xsl:otherwise>
        <nav aria-label="Initial letters">
          <ul class="letters">
            <xsl:value-of select="$nl"/>
            <xsl:call-template name="az-letters"><xsl:with-param name="items" select="$items"/></xsl:call-template>
          </ul>
        </nav>
        <xsl:value-of select="$nl"/>
        <xsl:call-template name="az-sections"><xsl:with-param name="items" select="$items"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:variable name="az-initials" select="'_ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>

  <xsl:template name="az-letters">
    <xsl:param name="items"/>
    <xsl:param name="i" select="1"/>
    <xsl:if test="$i &lt;= string-length($az-initials)">
      <xsl:variable name="c" select="substring($az-initials, $i, 1)"/>
      <xsl:if test="$items[translate(substring(Name, 1, 1), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') = $c]">
        <li><a href="#letter-{$i}"><xsl:value-of select="$c"/></a></li>
        <xsl:value-of select="$nl"/>
      </xsl:if>
      <xsl:call-template name="az-letters"><xsl:with-param name="items" select="$items"/><xsl:with-param name="i" select="$i + 1"/></xsl:call-template>
    </xsl:if>
    <xsl:if test="$i > string-length($az-initials) and $items[not(contains($az-initials, translate(substring(Name, 1, 1), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')))]">
      <li><a href="#letter-other">Other</a></li>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <xsl:template name="az-sections">
    <xsl:param name="items"/>
    <xsl:param name="i" select="1"/>
    <xsl:if test="$i > string-length($az-initials)">
      <xsl:call-template name="entry-section">
        <xsl:with-param name="items" select="$items[not(contains($az-initials, translate(substring(Name, 1, 1), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')))]"/>
        <xsl:with-param name="heading" select="'Other'"/>
        <xsl:with-param name="id" select="'letter-other'"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="$i &lt;= string-length($az-initials)">
      <xsl:variable name="c" select="substring($az-initials, $i, 1)"/>
      <xsl:call-template name="entry-section">
        <xsl:with-param name="items" select="$items[translate(substring(Name, 1, 1), 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') = $c]"/>
        <xsl:with-param name="heading" select="$c"/>
        <xsl:with-param name="id" select="concat('letter-', $i)"/>
      </xsl:call-template>
      <xsl:call-template name="az-sections"><xsl:with-param name="items" select="$items"/><xsl:with-param name="i" select="$i + 1"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="entry-section">
    <xsl:param name="items"/>
    <xsl:param name="heading"/>
    <xsl:param name="id"/>
    <xsl:if test="$items">
      <h2 id="{$id}"><xsl:value-of select="$heading"/></h2>
      <xsl:value-of select="$nl"/>
      <ul class="plain columns">
        <xsl:value-of select="$nl"/>
        <xsl:for-each select="$items">
          <xsl:sort select="translate(Name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
          <xsl:call-template name="entry"/>
        </xsl:for-each>
      </ul>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <!-- The members of a class, interface or record, grouped by visibility, one table row per line. The page
       passes the members (it owns the key that finds them). -->
  <xsl:template name="members">
    <xsl:param name="members"/>
    <xsl:if test="$members">
      <h2>Members</h2>
      <xsl:value-of select="$nl"/>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[ClaScope = 'Published']"/><xsl:with-param name="heading" select="'Published'"/></xsl:call-template>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[ClaScope = 'Public/Published']"/><xsl:with-param name="heading" select="'Public/Published'"/></xsl:call-template>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[ClaScope = 'Public']"/><xsl:with-param name="heading" select="'Public'"/></xsl:call-template>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[ClaScope = 'Automated']"/><xsl:with-param name="heading" select="'Automated'"/></xsl:call-template>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[ClaScope = 'Protected']"/><xsl:with-param name="heading" select="'Protected'"/></xsl:call-template>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[ClaScope = 'Strict Protected']"/><xsl:with-param name="heading" select="'Strict protected'"/></xsl:call-template>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[ClaScope = 'Private']"/><xsl:with-param name="heading" select="'Private'"/></xsl:call-template>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[ClaScope = 'Strict Private']"/><xsl:with-param name="heading" select="'Strict private'"/></xsl:call-template>
      <xsl:call-template name="member-group"><xsl:with-param name="members" select="$members[not(ClaScope)]"/><xsl:with-param name="heading" select="'Other'"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- With the source at hand a member's row shows its declaration (the builder fills the DeclByID tag
       written here: result types and parameters are in no item of the data file); without it, the type
       and directives its item holds. -->
  <xsl:template name="member-group">
    <xsl:param name="members"/>
    <xsl:param name="heading"/>
    <xsl:if test="$members">
      <h3><xsl:value-of select="$heading"/></h3>
      <xsl:value-of select="$nl"/>
      <div class="table-wrap">
        <table class="members">
          <xsl:value-of select="$nl"/>
          <thead>
            <tr>
              <th scope="col">Name</th><th scope="col">Kind</th>
              <xsl:choose>
                <xsl:when test="$withSource"><th scope="col">Declaration</th></xsl:when>
                <xsl:otherwise><th scope="col">Type</th><th scope="col">Directives</th></xsl:otherwise>
              </xsl:choose>
            </tr>
          </thead>
          <xsl:value-of select="$nl"/>
          <tbody>
            <xsl:value-of select="$nl"/>
            <xsl:for-each select="$members">
              <xsl:sort select="translate(Name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
              <tr>
                <td><xsl:call-template name="link"/></td>
                <td><xsl:call-template name="kind-text"/></td>
                <xsl:choose>
                  <xsl:when test="$withSource">
                    <td><code class="member"><xsl:value-of select="concat('{#DeclByID', @id, '}')"/></code></td>
                  </xsl:when>
                  <xsl:otherwise>
                    <td><xsl:call-template name="link-id"><xsl:with-param name="id" select="TypeID"/><xsl:with-param name="name" select="TypeName"/></xsl:call-template></td>
                    <td>
                      <xsl:for-each select="Directives/Item">
                        <xsl:if test="position() > 1">, </xsl:if>
                        <xsl:value-of select="."/>
                      </xsl:for-each>
                    </td>
                  </xsl:otherwise>
                </xsl:choose>
              </tr>
              <xsl:value-of select="$nl"/>
            </xsl:for-each>
          </tbody>
        </table>
      </div>
      <xsl:value-of select="$nl"/>
    </xsl:if>
  </xsl:template>

  <!-- The heading of an element page: its kind and its (owner-qualified) name. -->
  <xsl:template name="element-heading">
    <xsl:param name="item" select="."/>
    <h1>
      <span class="kind"><xsl:call-template name="kind-text"><xsl:with-param name="item" select="$item"/></xsl:call-template></span>
      <xsl:text> </xsl:text>
      <xsl:call-template name="full-name"><xsl:with-param name="item" select="$item"/></xsl:call-template>
    </h1>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <!-- The title of an element page. -->
  <xsl:template name="element-title">
    <xsl:param name="item" select="."/>
    <xsl:call-template name="full-name"><xsl:with-param name="item" select="$item"/></xsl:call-template>
    <xsl:text> (</xsl:text>
    <xsl:call-template name="kind-text"><xsl:with-param name="item" select="$item"/></xsl:call-template>
    <xsl:text>)</xsl:text>
  </xsl:template>

</xsl:stylesheet>
